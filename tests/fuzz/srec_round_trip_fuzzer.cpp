// Whatever image an input stands for (its bytes as a BIN file anywhere in the address
// space, and its S-record image if it reads as S-record text), written as S-record text it
// reads back the same: the same bytes at the same addresses.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "fuzz_input.h"
#include "image/srec_reader.h"
#include "image/srec_writer.h"
#include "platform/platform_error.h"
#include "property_check.h"
#include "support/images.h"

namespace {

using namespace duomira;

// The image an input reads as, if it reads as S-record text and fits kLargestImage.
std::optional<image::FirmwareImage> InputAsSrec(const std::uint8_t* data, std::size_t size) {
  image::FirmwareImage srec;
  try {
    if (!image::ReadSrecText(fuzz::AsText(data, size), srec, fuzz::kFill) || srec.DefinedByteCount() > fuzz::kLargestImage) {
      return std::nullopt;
    }
  } catch (const platform::PlatformError&) {
    return std::nullopt;  // beyond the memory the run grants
  }
  return srec;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<image::FirmwareImage> images;
  images.push_back(test::BinImage(std::vector<std::uint8_t>(data, data + size), fuzz::InputBase(data, size)));
  if (std::optional<image::FirmwareImage> srec = InputAsSrec(data, size)) images.push_back(std::move(*srec));
  for (const image::FirmwareImage& image : images) {
    const platform::ByteBuffer text = image::FormatSrecText(image);
    image::FirmwareImage reread;
    FUZZ_CHECK(image::ReadSrecText(fuzz::AsText(text.data(), text.size()), reread, fuzz::kFill));
    FUZZ_CHECK(test::RunsOf(reread) == test::RunsOf(image));
  }
  return 0;
}
