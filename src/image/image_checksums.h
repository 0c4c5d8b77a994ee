#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "image/firmware_image.h"

namespace duomira::image {

using Sha256Digest = std::array<std::uint8_t, 32>;

// Checksums of an image taken as the BIN file from its lowest to its highest defined
// address with its fill in every gap: exactly the bytes `convert --to bin --base lowest`
// writes, so that crc32 and sha256sum of that file agree. An image without bytes gives
// those of the empty file.
//
// CRC-32 is zlib's; a gap costs it nothing but a combination step, so it stays cheap for
// images spread over the whole address space. SHA-256 reads every byte, gaps included.
std::uint32_t ImageCrc32(const FirmwareImage& image);
// The CRC-32 of bytes that follow those whose CRC-32 is `crc` (0 before the first byte).
std::uint32_t UpdateCrc32(std::uint32_t crc, std::span<const std::uint8_t> bytes);
// The same for `count` fill bytes, in a few dozen combination steps however large the count.
std::uint32_t Crc32WithFill(std::uint32_t crc, std::uint8_t fill, std::uint64_t count);
Sha256Digest ImageSha256(const FirmwareImage& image);

}  // namespace duomira::image
