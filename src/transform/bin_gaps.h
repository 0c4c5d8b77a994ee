#pragma once

#include <cstdint>
#include <vector>

#include "image/firmware_image.h"

namespace duomira::transform {

// The stretches of fill longer than maxGap bytes that a BIN file of the image starting at
// base would hold, the one before the image's first byte included, in address order. base
// must not lie above the image's lowest address.
std::vector<image::AddressRange> GapsLargerThan(const image::FirmwareImage& image, std::uint32_t base, std::uint64_t maxGap);

}  // namespace duomira::transform
