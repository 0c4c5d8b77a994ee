#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <string_view>

#include "platform/text_sink.h"

namespace duomira::cli {

enum class TextEncoding { kUtf8, kGbk };

// UTF-8 text going to a stream in the encoding the user chose. Text is gathered into large
// blocks, so a report of millions of lines costs one write per block.
class TextOutput : public platform::TextSink {
 public:
  TextOutput(std::ostream& stream, TextEncoding encoding) : stream_(stream), encoding_(encoding) {}

  char* Reserve(std::size_t maxLength) override {
    if (capacity_ - used_ < maxLength) MakeRoom(maxLength);
    return pending_.get() + used_;
  }
  void Commit(char* end) override {
    used_ = static_cast<std::size_t>(end - pending_.get());
    if (used_ >= kBlockSize) Flush();
  }

  // Writes what is gathered, then the text straight from where it stands.
  void WriteLong(std::string_view text) override;

  // Writes what is gathered; throws PlatformError "Stream write error" when the stream
  // failed, now or earlier.
  void Flush();

 private:
  static constexpr std::size_t kBlockSize = 1 << 17;

  void MakeRoom(std::size_t size);
  // Writes UTF-8 text to the stream in the chosen encoding.
  void WriteEncoded(std::string_view text);

  std::ostream& stream_;
  TextEncoding encoding_;
  // Its first used_ bytes hold committed text. Made when first needed and never filled
  // beforehand: the system gives its pages as text first reaches them, so a short output
  // costs a page or two and a long one each page once.
  std::unique_ptr<char[]> pending_;
  std::size_t capacity_ = 0;
  std::size_t used_ = 0;
};

}  // namespace duomira::cli
