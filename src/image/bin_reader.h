#pragma once

#include <cstdint>
#include <optional>

#include "image/firmware_image.h"
#include "platform/byte_buffer.h"

namespace duomira::image {

// Reads a raw binary file: its content becomes the image's bytes as they stand (a mapped
// file stays mapped, nothing is copied), the first at `base`, with the fill for the gap a
// BIN written from a lower base gets. nullopt when the content does not fit the address
// space from base on (its last byte beyond 0xFFFFFFFF); an empty file fits anywhere.
std::optional<FirmwareImage> ReadBinImage(platform::ByteBuffer content, std::uint32_t base, std::uint8_t fill);

}  // namespace duomira::image
