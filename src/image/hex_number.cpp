#include "image/hex_number.h"

#include "image/hex_digits.h"

namespace duomira::image {

std::optional<std::uint32_t> ParseHexDigits(std::string_view text) {
  if (text.empty()) return std::nullopt;
  std::uint32_t value = 0;
  for (const char c : text) {
    const char upper = (c >= 'a' && c <= 'f') ? static_cast<char>(c - 'a' + 'A') : c;
    const std::uint8_t digit = kUpperHexDigitValue[static_cast<unsigned char>(upper)];
    if (digit == kNotADigit) return std::nullopt;
    // Another digit would push a set bit out of 32 bits.
    if ((value & 0xF0000000u) != 0) return std::nullopt;
    value = value * 16 + digit;
  }
  return value;
}

std::optional<std::uint8_t> ParseFill(std::string_view text) {
  const std::optional<std::uint32_t> value = ParseHexDigits(text);
  if (!value || *value > 0xFF) return std::nullopt;
  return static_cast<std::uint8_t>(*value);
}

std::optional<std::uint32_t> ParseAddress(std::string_view text) {
  if (text.starts_with("0x") || text.starts_with("0X")) text.remove_prefix(2);
  return ParseHexDigits(text);
}

std::string FormatAddress(std::uint32_t address) {
  std::string text(8, '0');
  PutAddress(text.data(), address, 8);
  return text;
}

}  // namespace duomira::image
