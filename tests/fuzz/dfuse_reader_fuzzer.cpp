// Any bytes as a DfuSe file, its suffix's CRC made right so that the rest of the file is
// reached: the reader accepts it or fails with a reason, reads nothing beyond the bytes
// given, and leaves an image that keeps the invariants every user relies on; what it reads,
// written as DfuSe again, reads back as the same image with the same device.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "fuzz_input.h"
#include "image/dfuse_reader.h"
#include "image/dfuse_writer.h"
#include "image/image_checksums.h"
#include "image_layout_check.h"
#include "platform/little_endian.h"
#include "platform/platform_error.h"
#include "support/images.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace duomira;
  std::vector<std::uint8_t> content(data, data + size);
  if (size >= 4) {
    platform::StoreLittleEndian32(content.data() + size - 4,
                                  ~image::UpdateCrc32(0, std::span<const std::uint8_t>(content).first(size - 4)));
  }
  // Half the inputs read the targets of one alternate setting, the one of the first target.
  std::optional<std::uint8_t> alternate;
  if (size > 17 && (data[size - 16] & 1) != 0) alternate = data[17];
  image::FirmwareImage image;
  image::ReadResult read;
  try {
    read = image::ReadDfuseImage(content, image, fuzz::kFill, alternate);
  } catch (const platform::PlatformError&) {
    return 0;  // beyond the memory the run grants
  }
  fuzz::CheckFailure(read, false);
  fuzz::CheckLayout(image, image::FileFormat::kDfuse, fuzz::kFill);
  if (!read) return 0;
  FUZZ_CHECK(image.DefinedByteCount() <= size);

  image::FirmwareImage reread;
  try {
    const platform::ByteBuffer written = image::FormatDfuse(image, std::nullopt);
    FUZZ_CHECK(image::ReadDfuseImage(written.bytes(), reread, fuzz::kFill, std::nullopt));
  } catch (const platform::PlatformError&) {
    return 0;
  }
  FUZZ_CHECK(test::RunsOf(reread) == test::RunsOf(image));
  FUZZ_CHECK(reread.device().dfuDevice == image.device().dfuDevice);
  return 0;
}
