// Any bytes as Intel HEX text, read in two halves at once and line by line: both give the
// same failure, the same warnings and the same image, wherever the middle of the text falls,
// by the rules as specified and read leniently (an input whose last byte is odd).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "fuzz_input.h"
#include "image/hex_reader.h"
#include "platform/platform_error.h"
#include "property_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace duomira;
  image::FirmwareImage split;
  image::FirmwareImage byLine;
  const image::HexLines rules =
      size != 0 && (data[size - 1] & 1) != 0 ? image::HexLines::kLenient : image::HexLines::kAsSpecified;
  try {
    const image::ReadResult splitRead = image::ReadHexText(fuzz::AsText(data, size), split, fuzz::kFill, 0, rules);
    const image::ReadResult lineRead =
        image::ReadHexText(fuzz::AsText(data, size), byLine, fuzz::kFill, std::numeric_limits<std::size_t>::max(), rules);
    FUZZ_CHECK(splitRead.failure() == lineRead.failure());
    FUZZ_CHECK(splitRead.warnings() == lineRead.warnings());
  } catch (const platform::PlatformError&) {
    return 0;  // beyond the memory the run grants
  }
  FUZZ_CHECK(fuzz::SameRuns(split, byLine));
  return 0;
}
