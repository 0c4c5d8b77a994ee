// Any bytes as TI-TXT text: the reader accepts them or fails on a line with a reason, and
// leaves an image that keeps the invariants every user relies on; what it reads, written as
// TI-TXT again, reads back as the same image.
#include <cstddef>
#include <cstdint>

#include "fuzz_input.h"
#include "image/file_content.h"
#include "image/ti_txt_reader.h"
#include "image/ti_txt_writer.h"
#include "image_layout_check.h"
#include "platform/platform_error.h"
#include "support/images.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace duomira;
  image::FirmwareImage image;
  image::ReadResult read;
  try {
    read = image::ReadTiTxtText(fuzz::AsText(data, size), image, fuzz::kFill);
  } catch (const platform::PlatformError&) {
    return 0;  // beyond the memory the run grants
  }
  // A failure names its line, but for a text of no section at all.
  const bool nothing = !read && read.failure()->reason == "the text holds no @ADDRESS line and no closing 'q'";
  fuzz::CheckFailure(read, !nothing);
  fuzz::CheckLayout(image, image::FileFormat::kTiTxt, fuzz::kFill);
  if (!read || image.DefinedByteCount() > fuzz::kLargestImage) return 0;

  image::FirmwareImage reread;
  try {
    const platform::ByteBuffer text = image::FormatTiTxtText(image);
    const image::ReadResult again = image::ReadTiTxtText(image::AsText(text.bytes()), reread, fuzz::kFill);
    FUZZ_CHECK(again && again.warnings().empty());
  } catch (const platform::PlatformError&) {
    return 0;
  }
  FUZZ_CHECK(test::RunsOf(reread) == test::RunsOf(image));
  return 0;
}
