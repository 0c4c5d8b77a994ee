#pragma once

#include <array>
#include <cstdint>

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

inline constexpr char kUpperHexDigits[] = "0123456789ABCDEF";

// Writes a byte as two upper-case hexadecimal digits.
inline char* PutHexByte(char* out, std::uint8_t value) {
  out[0] = kUpperHexDigits[value >> 4];
  out[1] = kUpperHexDigits[value & 0x0F];
  return out + 2;
}

}  // namespace duomira::image
