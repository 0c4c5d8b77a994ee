// Any bytes as a UF2 file: the reader accepts them or fails with a reason, reads nothing
// beyond the bytes given, and leaves an image that keeps the invariants every user relies
// on; what it reads, written as UF2 again, reads back as the same bytes in whole blocks of
// 256, the fill in the rest of each block.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz_input.h"
#include "image/uf2_reader.h"
#include "image/uf2_writer.h"
#include "image_layout_check.h"
#include "padded_copy_check.h"
#include "platform/platform_error.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace duomira;
  const std::vector<std::uint8_t> content(data, data + size);
  // Half the inputs ask for a family (the one of their first block's field), half do not.
  std::optional<std::uint32_t> family;
  if (size >= 32 && (data[8] & 0x80) != 0)
    family =
        std::uint32_t{data[28]} | std::uint32_t{data[29]} << 8 | std::uint32_t{data[30]} << 16 | std::uint32_t{data[31]} << 24;
  image::FirmwareImage image;
  image::ReadResult read;
  try {
    read = image::ReadUf2Image(content, image, fuzz::kFill, family);
  } catch (const platform::PlatformError&) {
    return 0;  // beyond the memory the run grants
  }
  fuzz::CheckFailure(read, false);
  fuzz::CheckLayout(image, image::FileFormat::kUf2, fuzz::kFill);
  if (!read || image.DefinedByteCount() > fuzz::kLargestImage / 2) return 0;
  if (family) FUZZ_CHECK(image.empty() || image.device().uf2Family == family);

  image::FirmwareImage reread;
  try {
    const platform::ByteBuffer written = image::FormatUf2(image, std::nullopt);
    FUZZ_CHECK(image::ReadUf2Image(written.bytes(), reread, fuzz::kFill, std::nullopt));
  } catch (const platform::PlatformError&) {
    return 0;
  }
  fuzz::CheckPaddedCopy(image, reread, 256);
  FUZZ_CHECK(image.empty() || reread.device().uf2Family == image.device().uf2Family);
  return 0;
}
