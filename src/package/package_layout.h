#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace duomira::package {

// The package at the end of the executable, as the reader and the build-time packer see it:
//
//   ... entry data ... | index: count x 60 bytes, scrambled | count | 4 spare bytes
//
// Count: signed 32-bit little-endian. Index entry: 52 spare bytes, then the data offset
// (from the start of the file, unsigned 32-bit) and the data size (signed 32-bit), both
// little-endian. The reader looks at none of the spare bytes.

// The index is XORed with this table, the key position running on across entries.
inline constexpr std::array<std::uint8_t, 7> PackageIndexKey = {0x3C, 0xA5, 0x5E, 0x96, 0x69, 0xC3, 0x17};

inline constexpr std::size_t kIndexEntrySize = 60;
inline constexpr std::size_t kDataOffsetAt = 52;
inline constexpr std::size_t kDataSizeAt = 56;
inline constexpr std::size_t kPackageTrailerSize = 8;

// Scrambles a plain index or descrambles a scrambled one: the same XOR either way.
void ScrambleIndex(std::span<std::uint8_t> index);

struct PackageIndexPlace {
  std::int32_t count;
  std::size_t start;
};

// Where the index of the package at the end of the file lies; nothing when the file is
// too short for a count, or the count is negative or too large for the index to fit.
std::optional<PackageIndexPlace> LocatePackageIndex(std::span<const std::uint8_t> file);

struct PackageEntryPlace {
  std::uint32_t offset;
  std::int32_t size;
};

// Entry i of a descrambled index.
PackageEntryPlace IndexEntryAt(std::span<const std::uint8_t> index, std::int32_t i);

}  // namespace duomira::package
