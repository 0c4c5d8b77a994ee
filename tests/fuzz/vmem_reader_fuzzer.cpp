// Any bytes as a Verilog memory file, its words as wide as the first one or as the first
// byte of the input chooses, in either byte order: the reader accepts them or fails on a
// line with a reason, and leaves an image that keeps the invariants every user relies on;
// what it reads, written again in words of that width and order, reads back as the same
// bytes in whole words, the fill in the rest of each word.
#include <cstddef>
#include <cstdint>

#include "fuzz_input.h"
#include "image/file_content.h"
#include "image/vmem_reader.h"
#include "image/vmem_writer.h"
#include "image_layout_check.h"
#include "padded_copy_check.h"
#include "platform/platform_error.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace duomira;
  image::VmemWords words;
  if (size != 0) {
    if ((data[0] & 4) != 0) words.bits = 8u << (data[0] & 3);
    words.order = (data[0] & 8) != 0 ? image::ByteOrder::kLittle : image::ByteOrder::kBig;
  }
  image::FirmwareImage image;
  image::ReadResult read;
  try {
    read = image::ReadVmemText(fuzz::AsText(data, size), image, fuzz::kFill, words);
  } catch (const platform::PlatformError&) {
    return 0;  // beyond the memory the run grants
  }
  fuzz::CheckFailure(read, true);
  fuzz::CheckLayout(image, image::FileFormat::kVmem, fuzz::kFill);
  if (!read || image.DefinedByteCount() > fuzz::kLargestImage / 2) return 0;

  // The width the reader took: the one given, else the one the first word asked for, which
  // every word's bytes fit.
  const unsigned bits = words.bits.value_or(64);
  image::FirmwareImage reread;
  try {
    const platform::ByteBuffer text = image::FormatVmemText(image, {bits, words.order});
    FUZZ_CHECK(image::ReadVmemText(image::AsText(text.bytes()), reread, fuzz::kFill, {bits, words.order}));
  } catch (const platform::PlatformError&) {
    return 0;
  }
  fuzz::CheckPaddedCopy(image, reread, bits / 8);
  return 0;
}
