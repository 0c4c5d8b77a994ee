/*
 * Empties the gathered block and writes text to the stream in the chosen encoding. Reserve and
 * Commit fill pending_, while Flush, WriteLong and MakeRoom each write out what is gathered first,
 * so text reaches the stream in the order it was given.
 */
#include "cli/text_output.h"

#include <algorithm>
#include <utility>

#include "platform/gbk.h"
#include "platform/platform_error.h"

namespace duomira::cli {

void TextOutput::WriteLong(std::string_view text) {
  // The gathered text goes first and used_ is reset in the same step, which keeps the output in
  // order.
  if (used_ != 0) WriteEncoded({pending_.get(), std::exchange(used_, 0)});
  WriteEncoded(text);
}

void TextOutput::Flush() {
  if (used_ != 0) WriteEncoded({pending_.get(), std::exchange(used_, 0)});
  stream_.flush();
  // Checked after flushing, so a failure from any earlier write also surfaces here.
  if (!stream_) throw platform::PlatformError::StreamWriteError();
}

void TextOutput::WriteEncoded(std::string_view text) {
  // For UTF-8 no copy is made and the caller's text is written as it stands.
  const std::string converted = encoding_ == TextEncoding::kGbk ? platform::Utf8ToGbk(text) : std::string();
  const std::string_view bytes = encoding_ == TextEncoding::kGbk ? std::string_view(converted) : text;
  stream_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void TextOutput::MakeRoom(std::size_t size) {
  // Flushing first lets the buffer be replaced without losing committed text.
  if (used_ != 0) Flush();
  // A block and a line more, so that the line that fills a block still fits.
  const std::size_t needed = std::max(size, kBlockSize + 256);
  if (capacity_ < needed) {
    // The buffer only grows; a smaller request keeps the existing one.
    pending_ = std::make_unique_for_overwrite<char[]>(needed);
    capacity_ = needed;
  }
}

}  // namespace duomira::cli
