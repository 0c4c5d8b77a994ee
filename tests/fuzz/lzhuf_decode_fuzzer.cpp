// Any bytes as a compressed entry: the decoder reads nothing past the entry and writes
// nothing past its tables, whatever the length field claims.
#include <cstddef>
#include <cstdint>
#include <span>

#include "package/byte_sink.h"
#include "package/lzhuf_decoder.h"
#include "property_check.h"

namespace {

// Stops a decode whose length field asks for more than a fuzzing run should produce.
struct Enough {};

class BoundedSink final : public duomira::package::ByteSink {
 public:
  bool Write(std::uint8_t) override {
    if (++written_ > kLimit) throw Enough{};
    return true;
  }
  std::size_t written() const { return written_; }

 private:
  static constexpr std::size_t kLimit = std::size_t{1} << 16;
  std::size_t written_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  BoundedSink sink;
  try {
    FUZZ_CHECK(duomira::package::LzhufDecode(std::span<const std::uint8_t>(data, size), sink));
  } catch (const Enough&) {
  }
  return 0;
}
