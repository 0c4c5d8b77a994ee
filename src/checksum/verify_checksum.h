#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "checksum/algorithm.h"
#include "checksum/checksum_value.h"
#include "checksum/image_checksum.h"
#include "image/firmware_image.h"

namespace duomira::checksum {

// A stored checksum compared with the one computed.
struct Verification {
  ChecksumValue computed;
  // The field as the image holds it, read in the byte order given: a number as wide as the
  // field (16 bits for a 12-bit CRC, so that stray high bits show) or a digest.
  ChecksumValue stored;
  bool matches = false;
  CoveredBytes covered;
};

struct VerifyOutcome {
  std::optional<Verification> verification;
  std::string error;  // why there is none: the field runs past 0xFFFFFFFF or is not defined
};

// Reads the value the algorithm gives, as wide as it is and in `order`, at `address`, and
// compares it with the value computed over the scope. The field is left out of the scope
// wherever the two meet, as it was when the value was computed and inserted.
VerifyOutcome VerifyChecksum(const image::FirmwareImage& image, const Algorithm& algorithm, ChecksumScope scope,
                             std::uint32_t address, ByteOrder order);

}  // namespace duomira::checksum
