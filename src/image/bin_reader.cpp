/*
 * Checks that the content's last byte, at base plus size minus one, stays within 32 bits before
 * building the image.
 */
#include "image/bin_reader.h"

namespace duomira::image {

std::optional<FirmwareImage> ReadBinImage(platform::ByteBuffer content, std::uint32_t base, std::uint8_t fill) {
  if (!content.empty() && base + (std::uint64_t{content.size()} - 1) > 0xFFFFFFFF) return std::nullopt;
  return FirmwareImage::FromBin(std::move(content), base, fill);
}

}  // namespace duomira::image
