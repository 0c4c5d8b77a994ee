#include "platform/gbk.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>

#include "platform/platform_error.h"

namespace duomira::platform {
namespace {

constexpr std::size_t kPiece = 4096;

class Converter {
 public:
  // fromUtf8 lets an unconvertible character be skipped whole rather than byte by byte.
  Converter(const char* to, const char* from, bool fromUtf8) : handle_(::iconv_open(to, from)), fromUtf8_(fromUtf8) {
    // A C library may come without the GBK tables (a trimmed glibc, musl built without them).
    if (handle_ == reinterpret_cast<iconv_t>(-1)) throw PlatformError("No GBK conversion available (iconv)");
  }
  ~Converter() { ::iconv_close(handle_); }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  std::string Convert(std::string_view input) {
    ::iconv(handle_, nullptr, nullptr, nullptr, nullptr);
    std::string output(input.size() * 2 + 16, '\0');
    char* in = const_cast<char*>(input.data());
    const char* const end = input.data() + input.size();
    std::size_t used = 0;
    while (in < end) {
      if (output.size() - used < 16) output.resize(output.size() * 2);
      // The input goes in pieces, so that each call's work stays small even where invalid
      // bytes make the calls many: a wrapper of iconv (a sanitizer's) looks over all the
      // input it is offered.
      std::size_t inLeft = std::min(static_cast<std::size_t>(end - in), kPiece);
      const bool lastPiece = in + inLeft == end;
      char* out = output.data() + used;
      std::size_t outLeft = output.size() - used;
      const std::size_t result = ::iconv(handle_, &in, &inLeft, &out, &outLeft);
      used = output.size() - outLeft;
      // E2BIG: the room ran out. EINVAL before the last piece: a character runs on into the next.
      if (result != static_cast<std::size_t>(-1) || errno == E2BIG || (errno == EINVAL && !lastPiece)) continue;
      // An invalid or unconvertible character (or one cut off at the end) becomes "?". The
      // call may have filled the output to its last byte (a GBK byte can take three in UTF-8).
      if (used == output.size()) output.resize(output.size() * 2);
      output[used++] = '?';
      in += CharacterLength(in, static_cast<std::size_t>(end - in));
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

Converter& ToGbk() {
  thread_local Converter converter("GBK", "UTF-8", true);
  return converter;
}

}  // namespace

void EnsureGbkAvailable() { ToGbk(); }

std::string Utf8ToGbk(std::string_view utf8) { return ToGbk().Convert(utf8); }

std::string GbkToUtf8(std::string_view gbk) {
  thread_local Converter converter("UTF-8", "GBK", false);
  return converter.Convert(gbk);
}

}  // namespace duomira::platform
