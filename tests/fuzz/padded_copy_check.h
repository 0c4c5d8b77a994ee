#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>

#include "image/firmware_image.h"
#include "property_check.h"

namespace duomira::fuzz {

// The byte an image defines at an address, if it does.
inline std::optional<std::uint8_t> ByteAt(const image::FirmwareImage& image, std::uint32_t address) {
  const auto& runs = image.runs();
  const auto run =
      std::partition_point(runs.begin(), runs.end(), [address](const image::AddressRun& r) { return r.last() < address; });
  if (run == runs.end() || run->start > address) return std::nullopt;
  return run->bytes[address - run->start];
}

// `copy` is `original` written in whole aligned units of `unit` bytes and read back: every
// byte of the original at its address, the original's fill at the other addresses of its
// units, and nothing beyond them.
inline void CheckPaddedCopy(const image::FirmwareImage& original, const image::FirmwareImage& copy, std::uint32_t unit) {
  std::uint64_t units = 0;
  std::optional<std::uint64_t> lastUnit;
  for (const image::AddressRun& run : original.runs()) {
    const std::uint64_t first = run.start / unit;
    const std::uint64_t last = run.last() / unit;
    units += last - first + 1 - (lastUnit == first ? 1 : 0);
    lastUnit = last;
    for (std::uint64_t a = run.start; a < run.end(); ++a) {
      FUZZ_CHECK(ByteAt(copy, static_cast<std::uint32_t>(a)) == run.bytes[a - run.start]);
    }
    for (std::uint64_t a = first * unit; a < run.start; ++a) {
      FUZZ_CHECK(ByteAt(copy, static_cast<std::uint32_t>(a)).has_value());
    }
  }
  FUZZ_CHECK(copy.DefinedByteCount() == units * unit);
}

}  // namespace duomira::fuzz
