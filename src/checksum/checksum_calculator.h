#pragma once

#include <cstdint>
#include <span>

#include "checksum/checksum_value.h"

namespace duomira::checksum {

// A checksum being computed: it takes bytes in address order, in pieces of any size, and runs
// of one repeated byte (the fill of a gap), which an algorithm that can skip them never reads
// one by one.
class ChecksumCalculator {
 public:
  virtual ~ChecksumCalculator() = default;
  virtual void Update(std::span<const std::uint8_t> bytes) = 0;
  virtual void UpdateRepeated(std::uint8_t byte, std::uint64_t count) = 0;
  // The value of everything taken; call it once, at the end.
  virtual ChecksumValue Finish() = 0;
};

}  // namespace duomira::checksum
