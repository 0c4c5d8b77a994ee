#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "image/firmware_image.h"

namespace duomira::checksum {

// The addresses of a field of `size` bytes (at least one) at `address`; nullopt when it runs
// past 0xFFFFFFFF.
std::optional<image::AddressRange> FieldRange(std::uint32_t address, std::size_t size);

// The bytes of `field` when the image defines every one of them; nullopt when it leaves one
// undefined.
std::optional<std::vector<std::uint8_t>> DefinedBytes(const image::FirmwareImage& image, image::AddressRange field);

// "0x08000000..0x0800FFFF", as messages name a range.
std::string RangeText(image::AddressRange range);

}  // namespace duomira::checksum
