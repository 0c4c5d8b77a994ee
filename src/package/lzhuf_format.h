#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace duomira::package {

// The coding of a compressed package entry: LZSS over a 4096-byte history ring, with
// literal bytes and match lengths sharing one adaptive Huffman tree and match distances
// sent as a fixed prefix code. The decoder and the build-time encoder both follow it.
inline constexpr int RingSize = 4096;
inline constexpr int MaxMatch = 60;
inline constexpr int MatchThreshold = 2;
inline constexpr int SymbolCount = 256 - MatchThreshold + MaxMatch;
inline constexpr int NodeCount = 2 * SymbolCount - 1;
inline constexpr int RootNode = NodeCount - 1;
inline constexpr std::uint16_t FreqLimit = 0x8000;

// An entry opens with a head the decoder skips, then the plain length (little-endian).
inline constexpr std::size_t kHeadSize = 10;
inline constexpr std::size_t kPlainLengthSize = 4;

// Both ends start from a ring of spaces whose last MaxMatch bytes are 0, writing from there.
inline constexpr int kRingStart = RingSize - MaxMatch;
inline constexpr std::uint8_t kRingFill = 0x20;

// Symbols from 256 on stand for matches of 3 to MaxMatch bytes.
inline constexpr int kFirstMatchSymbol = 256;
constexpr int MatchSymbol(int length) { return kFirstMatchSymbol + length - (MatchThreshold + 1); }
constexpr int MatchLength(int symbol) { return symbol - kFirstMatchSymbol + MatchThreshold + 1; }

// A distance is 12 bits: a prefix code for the upper 6, then the lower 6 as they are.
inline constexpr int kDistanceLowBits = 6;
inline constexpr int kDistanceUpperValues = RingSize >> kDistanceLowBits;

constexpr int DistanceCodeLength(int upper) {
  if (upper < 1) return 3;
  if (upper < 4) return 4;
  if (upper < 12) return 5;
  if (upper < 24) return 6;
  if (upper < 48) return 7;
  return 8;
}

// Lookup by the next 8 bits of the stream: the upper value whose code they begin with, and
// that code's length. Codes are consecutive numbers in order of value, so each value takes
// the next 2^(8 - length) entries.
struct DistanceTables {
  std::array<std::uint8_t, 256> DistanceHigh{};
  std::array<std::uint8_t, 256> DistanceLength{};
};

constexpr DistanceTables BuildDistanceTables() {
  DistanceTables tables;
  int x = 0;
  for (int upper = 0; upper < kDistanceUpperValues; ++upper) {
    const int length = DistanceCodeLength(upper);
    for (int k = 0; k < 1 << (8 - length); ++k, ++x) {
      tables.DistanceHigh[x] = static_cast<std::uint8_t>(upper);
      tables.DistanceLength[x] = static_cast<std::uint8_t>(length);
    }
  }
  return tables;
}

inline constexpr DistanceTables kDistanceTables = BuildDistanceTables();

}  // namespace duomira::package
