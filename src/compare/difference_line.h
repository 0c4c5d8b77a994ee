#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "compare/report_text.h"
#include "image/hex_digits.h"

namespace duomira::compare {

// The room a difference line is written into: DifferenceLineLayout stores whole words, up
// to 8 bytes of address and 16 of the rest, whatever the line's length.
inline constexpr std::size_t kDifferenceLineRoom = 8 + 16;
static_assert(kDifferenceLineRoom > kMaxDifferenceLine);

// The fixed layout of a report's difference lines, "AAAA:  B1   B2", worked out once for
// its address width and the language's empty column: per kind, the text after the address
// with a place for each byte's digits. A line then costs the address's digits, two copies
// of fixed text and the bytes' digits, with no branch and no lookup of the language; a
// report of millions of lines notices.
class DifferenceLineLayout {
 public:
  // `width` address digits, from 4 to 8.
  explicit DifferenceLineLayout(int width);

  // Writes the line at out, followed by a line feed, and returns the line's end (where its
  // line feed stands). Stores whole words: out needs kDifferenceLineRoom bytes of room,
  // and what lies behind the line feed is left undefined.
  char* Put(char* out, std::uint32_t address, DifferenceKind kind, std::uint8_t byte1, std::uint8_t byte2) const {
    const std::uint64_t digits = AddressDigits(address);
    std::memcpy(out, &digits, sizeof digits);
    const Tail& tail = tails_[static_cast<std::size_t>(kind)];
    char* const rest = out + width_;
    std::memcpy(rest, tail.text.data(), tail.text.size());
    // A column that reads "空" takes its byte's digits behind the line feed, where they do no harm.
    std::memcpy(rest + tail.byte1At, image::kUpperHexPairs[byte1].data(), 2);
    std::memcpy(rest + tail.byte2At, image::kUpperHexPairs[byte2].data(), 2);
    return rest + tail.length;
  }

  int width() const { return width_; }

 private:
  struct Tail {
    std::array<char, 16> text;  // ":  B1   B2" and the line feed; what follows is room for unused digits
    std::uint8_t length;        // up to the line feed
    std::uint8_t byte1At;
    std::uint8_t byte2At;
  };

  // The last width_ of the eight upper-case hexadecimal digits of address, as the first
  // bytes of a word in memory order.
  std::uint64_t AddressDigits(std::uint32_t address) const {
    // Each half byte into a byte of its own, the lowest half byte in the lowest byte.
    std::uint64_t nibbles = address;
    nibbles = (nibbles | nibbles << 16) & 0x0000FFFF0000FFFFull;
    nibbles = (nibbles | nibbles << 8) & 0x00FF00FF00FF00FFull;
    nibbles = (nibbles | nibbles << 4) & 0x0F0F0F0F0F0F0F0Full;
    // "0" to "9", and 7 more from "A" on: a byte of 10 or more carries into bit 4 with 6 added.
    const std::uint64_t letters = ((nibbles + 0x0606060606060606ull) >> 4) & 0x0101010101010101ull;
    const std::uint64_t text = nibbles + 0x3030303030303030ull + letters * 7;
    if constexpr (std::endian::native == std::endian::little) return __builtin_bswap64(text) >> dropBits_;
    return text << dropBits_;
  }

  int width_;
  unsigned dropBits_;          // the leading digits beyond the width, in bits
  std::array<Tail, 3> tails_;  // by DifferenceKind
};

}  // namespace duomira::compare
