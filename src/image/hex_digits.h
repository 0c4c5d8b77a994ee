#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace duomira::image {

inline constexpr std::uint8_t kNotADigit = 0xFF;

// Digit values of "0"-"9" and "A"-"F"; every other byte, lower case included, maps to
// kNotADigit. Intel HEX input is accepted in upper case only.
inline constexpr std::array<std::uint8_t, 256> kUpperHexDigitValue = [] {
  std::array<std::uint8_t, 256> table{};
  table.fill(kNotADigit);
  for (int c = '0'; c <= '9'; ++c) table[c] = static_cast<std::uint8_t>(c - '0');
  for (int c = 'A'; c <= 'F'; ++c) table[c] = static_cast<std::uint8_t>(c - 'A' + 10);
  return table;
}();

// Digit values of "0"-"9", "A"-"F" and "a"-"f"; every other byte maps to kNotADigit.
// S-records are accepted in either case.
inline constexpr std::array<std::uint8_t, 256> kHexDigitValue = [] {
  std::array<std::uint8_t, 256> table = kUpperHexDigitValue;
  for (int c = 'a'; c <= 'f'; ++c) table[c] = static_cast<std::uint8_t>(c - 'a' + 10);
  return table;
}();

// The tables of the readers' fast paths: a character's value as the high (shift 4) or the
// low (shift 0) half of a byte, bit 8 set for a character that is no digit, so that one OR
// of both halves assembles the byte and gathers whether either character was bad.
inline constexpr std::uint16_t kBadDigit = 0x100;
constexpr std::array<std::uint16_t, 256> HalfByteTable(const std::array<std::uint8_t, 256>& digits, unsigned shift) {
  std::array<std::uint16_t, 256> table{};
  for (std::size_t c = 0; c < table.size(); ++c) {
    table[c] = digits[c] == kNotADigit ? kBadDigit : static_cast<std::uint16_t>(digits[c] << shift);
  }
  return table;
}

// The byte of the two digits at `digits` by the high and low tables of HalfByteTable,
// kBadDigit set when either is no digit.
inline std::uint16_t PairAt(const char* digits, const std::array<std::uint16_t, 256>& high,
                            const std::array<std::uint16_t, 256>& low) {
  return high[static_cast<unsigned char>(digits[0])] | low[static_cast<unsigned char>(digits[1])];
}

inline constexpr char kUpperHexDigits[] = "0123456789ABCDEF";

// The two upper-case digits of every byte value, so that a byte costs one lookup.
inline constexpr std::array<std::array<char, 2>, 256> kUpperHexPairs = [] {
  std::array<std::array<char, 2>, 256> table{};
  for (std::size_t value = 0; value < table.size(); ++value) {
    table[value] = {kUpperHexDigits[value >> 4], kUpperHexDigits[value & 0x0F]};
  }
  return table;
}();

// Writes `width` upper-case hexadecimal digits of value (leading zeros; the low digits
// when value needs more), two at a time from the right; returns the end.
inline char* PutAddress(char* out, std::uint32_t value, int width) {
  char* const end = out + width;
  char* digits = end;
  for (; digits - out >= 2; digits -= 2, value >>= 8) std::memcpy(digits - 2, kUpperHexPairs[value & 0xFF].data(), 2);
  if (digits != out) *out = kUpperHexDigits[value & 0x0F];
  return end;
}

// Writes a byte as two upper-case hexadecimal digits.
inline char* PutHexByte(char* out, std::uint8_t value) {
  std::memcpy(out, kUpperHexPairs[value].data(), 2);
  return out + 2;
}

}  // namespace duomira::image
