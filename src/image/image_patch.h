#pragma once

#include <cstdint>
#include <span>

#include "image/firmware_image.h"

namespace duomira::image {

// The image with `bytes` defined from `address` on, over whatever it defined there: its
// format and fill stay. The bytes must lie within the address space. Costs a copy of the
// image's bytes.
FirmwareImage PatchImage(const FirmwareImage& image, std::uint32_t address, std::span<const std::uint8_t> bytes);

}  // namespace duomira::image
