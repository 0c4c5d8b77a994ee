// Whatever HEX text the reader accepts (up to kLargestImage), the image written as HEX
// reads back the same: the same bytes defined at the same addresses.
#include <cstddef>
#include <cstdint>
#include <optional>

#include "fuzz_input.h"
#include "image/hex_reader.h"
#include "image/hex_writer.h"
#include "property_check.h"

namespace {

using duomira::fuzz::kFill;
using duomira::image::FirmwareImage;

bool SameRuns(const FirmwareImage& a, const FirmwareImage& b) {
  if (a.runs().size() != b.runs().size()) return false;
  for (std::size_t k = 0; k < a.runs().size(); ++k) {
    const auto& x = a.runs()[k];
    const auto& y = b.runs()[k];
    if (x.start != y.start || x.bytes.size() != y.bytes.size() || !std::equal(x.bytes.begin(), x.bytes.end(), y.bytes.begin())) {
      return false;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::optional<FirmwareImage> image = duomira::fuzz::InputAsHex(data, size);
  if (!image) return 0;
  const duomira::platform::ByteBuffer text = duomira::image::FormatHexText(*image);
  FirmwareImage reread;
  FUZZ_CHECK(duomira::image::ReadHexText(duomira::fuzz::AsText(text.data(), text.size()), reread, kFill));
  FUZZ_CHECK(reread.range() == image->range());
  FUZZ_CHECK(SameRuns(reread, *image));
  return 0;
}
