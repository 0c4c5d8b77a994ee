// Any bytes as Intel HEX text: the reader accepts them, rejects them or runs out of room
// for the addresses, and whatever image it leaves keeps the layout every user relies on.
#include <cstddef>
#include <cstdint>

#include "fuzz_input.h"
#include "image/hex_reader.h"
#include "platform/platform_error.h"
#include "property_check.h"

namespace {

using duomira::fuzz::kFill;
using duomira::image::TFirmwareImage;

// Data and Used run from 0 to MaxAddr, the bounds are defined bytes, nothing below
// MinAddr is defined and every undefined byte holds the fill.
void CheckLayout(const TFirmwareImage& image) {
  FUZZ_CHECK(image.Kind == duomira::image::ikHex);
  FUZZ_CHECK(image.Used.size() == image.Data.size());
  if (image.Data.empty()) {
    FUZZ_CHECK(image.MinAddr == 0xFFFFFFFF && image.MaxAddr == 0);
    return;
  }
  FUZZ_CHECK(std::size_t{image.MaxAddr} + 1 == image.Data.size());
  FUZZ_CHECK(image.MinAddr <= image.MaxAddr);
  FUZZ_CHECK(image.Used[image.MinAddr] == 1 && image.Used[image.MaxAddr] == 1);
  for (std::size_t a = 0; a < image.Data.size(); ++a) {
    FUZZ_CHECK(image.Used[a] == 0 || image.Used[a] == 1);
    FUZZ_CHECK(image.Used[a] == 1 ? a >= image.MinAddr : image.Data[a] == kFill);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TFirmwareImage image;
  try {
    // Accepted or not, the lines read so far make a consistent image.
    duomira::image::ReadHexText(duomira::fuzz::AsText(data, size), image, kFill);
  } catch (const duomira::platform::PlatformError&) {
    return 0;  // a record at 2 GiB or beyond, or beyond the memory the run grants
  }
  CheckLayout(image);
  return 0;
}
