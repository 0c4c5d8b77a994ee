// Any bytes, compressed as the packer does and expanded by the program's decoder, come back
// unchanged.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "package/byte_sink.h"
#include "package/lzhuf_decoder.h"
#include "packer/lzhuf_encoder.h"
#include "property_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::uint8_t> entry = duomira::packer::LzhufEncode(std::span<const std::uint8_t>(data, size));
  duomira::package::MemorySink plain;
  FUZZ_CHECK(duomira::package::LzhufDecode(entry, plain));
  FUZZ_CHECK(plain.bytes().size() == size);
  FUZZ_CHECK(size == 0 || std::memcmp(plain.bytes().data(), data, size) == 0);
  return 0;
}
