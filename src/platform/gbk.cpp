#include "platform/gbk.h"

#include <iconv.h>

#include <cerrno>
#include <stdexcept>

namespace duomira::platform {
namespace {

class Converter {
 public:
  // fromUtf8 lets an unconvertible character be skipped whole rather than byte by byte.
  Converter(const char* to, const char* from, bool fromUtf8) : handle_(::iconv_open(to, from)), fromUtf8_(fromUtf8) {
    if (handle_ == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error(std::string("no iconv conversion to ") + to);
  }
  ~Converter() { ::iconv_close(handle_); }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  std::string Convert(std::string_view input) {
    ::iconv(handle_, nullptr, nullptr, nullptr, nullptr);
    std::string output(input.size() * 2 + 16, '\0');
    char* in = const_cast<char*>(input.data());
    std::size_t inLeft = input.size();
    std::size_t used = 0;
    while (inLeft > 0) {
      if (output.size() - used < 16) output.resize(output.size() * 2);
      char* out = output.data() + used;
      std::size_t outLeft = output.size() - used;
      const std::size_t result = ::iconv(handle_, &in, &inLeft, &out, &outLeft);
      used = output.size() - outLeft;
      if (result != static_cast<std::size_t>(-1) || errno == E2BIG) continue;
      // An invalid or unconvertible character (or one cut off at the end) becomes "?".
      output[used++] = '?';
      const std::size_t skip = CharacterLength(in, inLeft);
      in += skip;
      inLeft -= skip;
    }
    output.resize(used);
    return output;
  }

 private:
  // The bytes of the character at `in`: for UTF-8 the lead byte and the continuation
  // bytes that follow it.
  std::size_t CharacterLength(const char* in, std::size_t left) const {
    std::size_t length = 1;
    while (fromUtf8_ && length < 4 && length < left && (static_cast<unsigned char>(in[length]) & 0xC0) == 0x80) ++length;
    return length;
  }

  iconv_t handle_;
  bool fromUtf8_;
};

}  // namespace

std::string Utf8ToGbk(std::string_view utf8) {
  thread_local Converter converter("GBK", "UTF-8", true);
  return converter.Convert(utf8);
}

std::string GbkToUtf8(std::string_view gbk) {
  thread_local Converter converter("UTF-8", "GBK", false);
  return converter.Convert(gbk);
}

}  // namespace duomira::platform
