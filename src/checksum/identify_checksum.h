#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "checksum/algorithm.h"
#include "checksum/checksum_value.h"
#include "checksum/image_checksum.h"
#include "image/firmware_image.h"

namespace duomira::checksum {

// An algorithm that gives a stored value, and the byte orders in which the stored bytes read
// as its value (both where they read the same either way).
struct IdentifiedAlgorithm {
  const Algorithm* algorithm;
  std::vector<ByteOrder> orders;
  ChecksumValue value;
};

struct Identification {
  std::vector<IdentifiedAlgorithm> matches;  // in the order of Algorithms()
  CoveredBytes covered;
};

// Every algorithm of Algorithms() whose value over the scope the stored bytes hold, read as a
// little- or a big-endian number: one of up to eight bytes matches a value as wide or
// narrower (a CRC-16 kept in a 32-bit field with two zero bytes), 32 bytes match a digest.
// All of them are computed in one walk over the image.
Identification IdentifyChecksum(const image::FirmwareImage& image, const ChecksumScope& scope,
                                std::span<const std::uint8_t> stored);

struct IdentifyOutcome {
  std::optional<Identification> identification;
  std::string error;
};

// The same for the `size` bytes the image holds at `address`, 1 to 8 or 32, which are left out
// of the scope wherever the two meet.
IdentifyOutcome IdentifyChecksumAt(const image::FirmwareImage& image, ChecksumScope scope, std::uint32_t address,
                                   std::size_t size);

// The bytes of a value typed as hexadecimal digits, with or without 0x, most significant
// first: two digits a byte, an odd first digit a byte of its own ("0x29B1" is 29 B1,
// "0x0029B1" is 00 29 B1); at most 64 digits. nullopt when the text is no such number.
std::optional<std::vector<std::uint8_t>> ValueBytes(std::string_view text);

}  // namespace duomira::checksum
