#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "image/firmware_image.h"

namespace duomira::transform {

// The number of addresses in a range: 1 to 2^32.
inline std::uint64_t SizeOf(image::AddressRange range) { return std::uint64_t{range.last} - range.first + 1; }

// A range as messages show it: "08000000-0800FFFF", or one address alone.
std::string FormatRange(image::AddressRange range);

// Whether one of the ranges (ascending, neither overlapping nor touching) holds the address.
bool Contains(std::span<const image::AddressRange> ranges, std::uint32_t address);

// The addresses of any of the ranges, as ascending ranges that neither overlap nor touch.
std::vector<image::AddressRange> UnionOf(std::vector<image::AddressRange> ranges);

// The addresses of the 32-bit space outside ranges (ascending, neither overlapping nor
// touching), as such ranges.
std::vector<image::AddressRange> ComplementOf(std::span<const image::AddressRange> ranges);

}  // namespace duomira::transform
