// Any bytes as Motorola S-record text, read in two halves at once and line by line: both
// give the same failure, the same warnings, the same image and the same start address,
// wherever the middle of the text falls.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "fuzz_input.h"
#include "image/srec_reader.h"
#include "platform/platform_error.h"
#include "property_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace duomira;
  image::FirmwareImage split;
  image::FirmwareImage byLine;
  try {
    const image::ReadResult splitRead = image::ReadSrecText(fuzz::AsText(data, size), split, fuzz::kFill, 0);
    const image::ReadResult lineRead =
        image::ReadSrecText(fuzz::AsText(data, size), byLine, fuzz::kFill, std::numeric_limits<std::size_t>::max());
    FUZZ_CHECK(splitRead.failure() == lineRead.failure());
    FUZZ_CHECK(splitRead.warnings() == lineRead.warnings());
    FUZZ_CHECK(split.startAddress() == byLine.startAddress());
  } catch (const platform::PlatformError&) {
    return 0;  // beyond the memory the run grants
  }
  FUZZ_CHECK(fuzz::SameRuns(split, byLine));
  return 0;
}
