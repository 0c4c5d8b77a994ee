#include "image/hex_number.h"

#include "image/hex_digits.h"

namespace duomira::image {

std::int32_t ParseHexNumber(std::string_view text, std::int32_t fallback) {
  if (text.empty()) return fallback;
  std::uint32_t value = 0;
  for (const char c : text) {
    const char upper = (c >= 'a' && c <= 'f') ? static_cast<char>(c - 'a' + 'A') : c;
    const std::uint8_t digit = kUpperHexDigitValue[static_cast<unsigned char>(upper)];
    if (digit == kNotADigit) return fallback;
    // Another digit would push a set bit out of 32 bits.
    if ((value & 0xF0000000u) != 0) return fallback;
    value = value * 16 + digit;
  }
  return static_cast<std::int32_t>(value);
}

}  // namespace duomira::image
