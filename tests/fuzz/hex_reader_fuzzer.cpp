// Any bytes as Intel HEX text: the reader accepts them or rejects them, and whatever image
// it leaves keeps the invariants every user relies on.
#include <cstddef>
#include <cstdint>

#include "fuzz_input.h"
#include "image/hex_reader.h"
#include "platform/platform_error.h"
#include "property_check.h"

namespace {

using duomira::fuzz::kFill;
using duomira::image::FirmwareImage;

// Runs ascend without overlapping or touching, each holds bytes and ends within the
// address space, and the range and the byte count follow from them.
void CheckLayout(const FirmwareImage& image) {
  FUZZ_CHECK(image.format() == duomira::image::FileFormat::kHex);
  FUZZ_CHECK(image.fill() == kFill);
  const auto& runs = image.runs();
  std::uint64_t count = 0;
  for (std::size_t k = 0; k < runs.size(); ++k) {
    FUZZ_CHECK(!runs[k].bytes.empty());
    FUZZ_CHECK(runs[k].end() <= 0x100000000ull);
    if (k > 0) FUZZ_CHECK(runs[k].start > runs[k - 1].end());
    count += runs[k].bytes.size();
  }
  FUZZ_CHECK(count == image.DefinedByteCount());
  if (runs.empty()) {
    FUZZ_CHECK(!image.range());
  } else {
    FUZZ_CHECK(image.range()->first == runs.front().start && image.range()->last == runs.back().last());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FirmwareImage image;
  try {
    // Accepted or not, the lines read so far make a consistent image.
    duomira::image::ReadHexText(duomira::fuzz::AsText(data, size), image, kFill);
  } catch (const duomira::platform::PlatformError&) {
    return 0;  // beyond the memory the run grants
  }
  CheckLayout(image);
  return 0;
}
