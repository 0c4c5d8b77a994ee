#pragma once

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
    pending_.append(text);
    pending_.push_back('\n');
    if (pending_.size() >= kBlockSize) Flush();
  }

  // Writes what is gathered; throws PlatformError "Stream write error" when the stream
  // failed, now or earlier.
  void Flush();

 private:
  static constexpr std::size_t kBlockSize = 1 << 20;

  std::ostream& stream_;
  TextEncoding encoding_;
  std::string pending_;
};

}  // namespace duomira::cli
