#pragma once

#include <cstring>
#include <ostream>
#include <string>
#include <string_view>

namespace duomira::cli {

enum class TextEncoding { kUtf8, kGbk };

// Lines of UTF-8 text going to a stream in the encoding the user chose. Lines are
// gathered into large blocks, so a report of millions of lines costs one write per block.
class TextOutput {
 public:
  TextOutput(std::ostream& stream, TextEncoding encoding) : stream_(stream), encoding_(encoding) {}

  // Appends text and a line feed.
  void Line(std::string_view text) {
    char* out = LineSpace(text.size());
    std::memcpy(out, text.data(), text.size());
    EndLine(out + text.size());
  }

  // Room for a line of at most maxLength bytes, which the caller writes in place and ends
  // with EndLine: a report of millions of short lines is spared a copy of each.
  char* LineSpace(std::size_t maxLength) {
    if (pending_.size() - used_ <= maxLength) MakeRoom(maxLength + 1);
    return pending_.data() + used_;
  }
  // Ends the line written into LineSpace at `end` with a line feed.
  void EndLine(char* end) {
    *end = '\n';
    used_ = static_cast<std::size_t>(end + 1 - pending_.data());
    if (used_ >= kBlockSize) Flush();
  }

  // Writes what is gathered; throws PlatformError "Stream write error" when the stream
  // failed, now or earlier.
  void Flush();

 private:
  static constexpr std::size_t kBlockSize = 1 << 20;

  void MakeRoom(std::size_t lineSize);

  std::ostream& stream_;
  TextEncoding encoding_;
  std::string pending_;  // its first used_ bytes hold whole lines
  std::size_t used_ = 0;
};

}  // namespace duomira::cli
