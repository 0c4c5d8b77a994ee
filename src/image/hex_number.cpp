/*
 * Parses hexadecimal text into 32- or 64-bit numbers and formats addresses as eight digits.
 * ParseDigits runs the digit loop for every parser; the public ones differ only in width, in
 * whether they strip a "0x" or "0X" prefix, and in ParseFill's limit of FF.
 */
#include "image/hex_number.h"

#include "image/hex_digits.h"

namespace duomira::image {
namespace {

template <class Number>
std::optional<Number> ParseDigits(std::string_view text) {
  // Mask of the highest four bits, 0xF0000000 for 32 bits. Leading zeros leave value 0, so
  // "000000001" still parses.
  constexpr Number kTopDigit = Number{0xF} << (sizeof(Number) * 8 - 4);
  if (text.empty()) return std::nullopt;
  Number value = 0;
  for (const char c : text) {
    const std::uint8_t digit = kHexDigitValue[static_cast<unsigned char>(c)];
    if (digit == kNotADigit) return std::nullopt;
    // Another digit would push a set bit out of the number.
    if ((value & kTopDigit) != 0) return std::nullopt;
    value = value * 16 + digit;
  }
  return value;
}

std::string_view WithoutPrefix(std::string_view text) {
  // A bare "0x" leaves empty text, which ParseDigits rejects.
  if (text.starts_with("0x") || text.starts_with("0X")) text.remove_prefix(2);
  return text;
}

}  // namespace

std::optional<std::uint32_t> ParseHexDigits(std::string_view text) { return ParseDigits<std::uint32_t>(text); }

std::optional<std::uint8_t> ParseFill(std::string_view text) {
  const std::optional<std::uint32_t> value = ParseHexDigits(text);
  // No prefix is stripped here, and "100" gives 0x100, which is over FF and so yields nullopt.
  if (!value || *value > 0xFF) return std::nullopt;
  return static_cast<std::uint8_t>(*value);
}

std::optional<std::uint32_t> ParseAddress(std::string_view text) { return ParseHexDigits(WithoutPrefix(text)); }

std::optional<std::uint64_t> ParseHexNumber(std::string_view text) { return ParseDigits<std::uint64_t>(WithoutPrefix(text)); }

std::string FormatAddress(std::uint32_t address) {
  std::string text(8, '0');
  PutAddress(text.data(), address, 8);
  return text;
}

}  // namespace duomira::image
