// Whatever HEX text the reader accepts (up to kLargestImage), the image written as HEX
// reads back the same: the same bytes defined at the same addresses, the same MinAddr and
// MaxAddr.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>

#include "fuzz_input.h"
#include "image/hex_reader.h"
#include "image/hex_writer.h"
#include "property_check.h"

namespace {

using duomira::fuzz::kFill;
using duomira::image::TFirmwareImage;
using duomira::platform::ByteBuffer;

bool SameBytes(const ByteBuffer& a, const ByteBuffer& b) {
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size()) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::optional<TFirmwareImage> image = duomira::fuzz::InputAsHex(data, size);
  if (!image) return 0;
  const ByteBuffer text = duomira::image::FormatHexText(*image);
  TFirmwareImage reread;
  FUZZ_CHECK(duomira::image::ReadHexText(duomira::fuzz::AsText(text.data(), text.size()), reread, kFill));
  FUZZ_CHECK(reread.MinAddr == image->MinAddr);
  FUZZ_CHECK(reread.MaxAddr == image->MaxAddr);
  FUZZ_CHECK(SameBytes(reread.Used, image->Used));
  // Undefined bytes hold the fill in both, so Data agrees byte for byte.
  FUZZ_CHECK(SameBytes(reread.Data, image->Data));
  return 0;
}
