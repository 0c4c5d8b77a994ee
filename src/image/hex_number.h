#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace duomira::image {

// The value of text read as hexadecimal digits of either case; nullopt when the text is
// empty, holds anything but digits, or needs more than eight significant digits.
std::optional<std::uint32_t> ParseHexDigits(std::string_view text);

// A fill text: hexadecimal digits worth 00 to FF.
std::optional<std::uint8_t> ParseFill(std::string_view text);

// An address text: hexadecimal digits worth 0 to FFFFFFFF, with or without "0x" or "0X".
std::optional<std::uint32_t> ParseAddress(std::string_view text);

// A number text: hexadecimal digits worth up to 2^64 - 1, with or without "0x" or "0X".
std::optional<std::uint64_t> ParseHexNumber(std::string_view text);

// An address as eight upper-case hexadecimal digits, as messages show it.
std::string FormatAddress(std::uint32_t address);

}  // namespace duomira::image
