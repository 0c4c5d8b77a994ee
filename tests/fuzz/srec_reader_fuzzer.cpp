// Any bytes as Motorola S-record text: the reader accepts them or fails on a line with a
// reason, and whatever image it leaves keeps the invariants every user relies on.
#include <cstddef>
#include <cstdint>

#include "fuzz_input.h"
#include "image/srec_reader.h"
#include "image_layout_check.h"
#include "platform/platform_error.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace duomira;
  image::FirmwareImage image;
  try {
    fuzz::CheckFailure(image::ReadSrecText(fuzz::AsText(data, size), image, fuzz::kFill), true);
  } catch (const platform::PlatformError&) {
    return 0;  // beyond the memory the run grants
  }
  fuzz::CheckLayout(image, image::FileFormat::kSrec, fuzz::kFill);
  return 0;
}
