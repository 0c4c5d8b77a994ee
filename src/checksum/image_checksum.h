#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "checksum/algorithm.h"
#include "checksum/checksum_calculator.h"
#include "checksum/checksum_value.h"
#include "image/firmware_image.h"

namespace duomira::checksum {

// Which bytes of an image a checksum covers: those of the image's BIN form over a range.
struct ChecksumScope {
  // Both ends included; nullopt: from the image's lowest to its highest defined address, the
  // bytes `convert --to bin --base lowest` writes (none for an image without bytes).
  std::optional<image::AddressRange> range;
  // What an undefined address in the range counts as; nullopt: the image's own fill.
  std::optional<std::uint8_t> fill;
  // Addresses of the range left out, as if they were not there: the field that holds the
  // checksum itself, for one.
  std::vector<image::AddressRange> excluded;
};

// What a checksum took of an image.
struct CoveredBytes {
  std::optional<image::AddressRange> range;  // the scope's range as resolved; nullopt: none
  std::uint64_t byteCount = 0;               // bytes taken, the excluded ones not counted
  std::uint64_t filledCount = 0;             // of them, undefined ones that took the fill
};

// Feeds the scope's bytes to every calculator, in address order, in one walk over the image.
// A stretch of fill reaches a calculator as one run, which CRCs and sums skip in a few steps.
CoveredBytes FeedImage(const image::FirmwareImage& image, const ChecksumScope& scope,
                       std::span<ChecksumCalculator* const> calculators);

struct ImageChecksum {
  ChecksumValue value;
  CoveredBytes covered;
};

ImageChecksum ComputeImageChecksum(const image::FirmwareImage& image, const Algorithm& algorithm, const ChecksumScope& scope);

}  // namespace duomira::checksum
