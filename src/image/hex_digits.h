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

inline constexpr char kUpperHexDigits[] = "0123456789ABCDEF";

// The two upper-case digits of every byte value, so that a byte costs one lookup.
inline constexpr std::array<std::array<char, 2>, 256> kUpperHexPairs = [] {
  std::array<std::array<char, 2>, 256> table{};
  for (std::size_t value = 0; value < table.size(); ++value) {
    table[value] = {kUpperHexDigits[value >> 4], kUpperHexDigits[value & 0x0F]};
  }
  return table;
}();

// Writes a byte as two upper-case hexadecimal digits.
inline char* PutHexByte(char* out, std::uint8_t value) {
  std::memcpy(out, kUpperHexPairs[value].data(), 2);
  return out + 2;
}

}  // namespace duomira::image
