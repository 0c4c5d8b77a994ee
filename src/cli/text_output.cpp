#include "cli/text_output.h"

#include "platform/gbk.h"
#include "platform/platform_error.h"

namespace duomira::cli {

void TextOutput::Flush() {
  if (!pending_.empty()) {
    const std::string converted = encoding_ == TextEncoding::kGbk ? platform::Utf8ToGbk(pending_) : std::string();
    const std::string& bytes = encoding_ == TextEncoding::kGbk ? converted : pending_;
    stream_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    pending_.clear();
  }
  stream_.flush();
  if (!stream_) throw platform::PlatformError::StreamWriteError();
}

}  // namespace duomira::cli
