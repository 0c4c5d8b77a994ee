// Any bytes as an ELF file: the reader accepts them or fails with a reason, never reads
// outside the bytes it is given (the sanitizers of the fuzzing build see every access),
// and whatever image it leaves keeps the invariants every user relies on; every byte it
// defines comes from the file.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz_input.h"
#include "image/elf_reader.h"
#include "image_layout_check.h"
#include "platform/platform_error.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace duomira;
  // A copy of exactly `size` bytes, so that a read one byte beyond is caught.
  const std::vector<std::uint8_t> content(data, data + size);
  image::FirmwareImage image;
  try {
    fuzz::CheckFailure(image::ReadElfImage(content, image, fuzz::kFill), false);
  } catch (const platform::PlatformError&) {
    return 0;  // beyond the memory the run grants
  }
  fuzz::CheckLayout(image, image::FileFormat::kElf, fuzz::kFill);
  // Each section or segment gives at most the file's bytes, and the file holds at most one
  // header of 32 bytes (the smallest) for each.
  FUZZ_CHECK(image.DefinedByteCount() <= std::uint64_t{size} * std::max<std::size_t>(1, size / 32));
  return 0;
}
