#include "cli/text_output.h"

#include <algorithm>

#include "platform/gbk.h"
#include "platform/platform_error.h"

namespace duomira::cli {

void TextOutput::Flush() {
  if (used_ != 0) {
    const std::string_view lines(pending_.data(), used_);
    const std::string converted = encoding_ == TextEncoding::kGbk ? platform::Utf8ToGbk(lines) : std::string();
    const std::string_view bytes = encoding_ == TextEncoding::kGbk ? std::string_view(converted) : lines;
    stream_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    used_ = 0;
  }
  stream_.flush();
  if (!stream_) throw platform::PlatformError::StreamWriteError();
}

void TextOutput::MakeRoom(std::size_t size) {
  // A block and a line more, so that the line that fills a block still fits. Up to that the
  // buffer doubles, keeping what it holds: a short output costs no block of zeroed pages.
  constexpr std::size_t kFull = kBlockSize + 256;
  if (pending_.size() < kFull) {
    pending_.resize(std::max(used_ + size, std::min(kFull, std::max<std::size_t>(4096, 2 * pending_.size()))));
    return;
  }
  if (used_ != 0) Flush();
  if (pending_.size() < size) pending_.resize(size);
}

}  // namespace duomira::cli
