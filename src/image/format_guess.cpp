#include "image/format_guess.h"

#include <algorithm>
#include <string_view>

#include "image/file_content.h"
#include "image/hex_digits.h"

namespace duomira::image {
namespace {

// A first line this long is no record of either form.
constexpr std::size_t kLongestRecordLine = 600;

std::string_view FirstLine(std::span<const std::uint8_t> content) {
  const std::string_view text = AsText(content.first(std::min(content.size(), kLongestRecordLine)));
  return text.substr(0, text.find_first_of("\r\n"));
}

bool AllHexDigits(std::string_view text) {
  for (const char c : text) {
    if (kHexDigitValue[static_cast<unsigned char>(c)] == kNotADigit) return false;
  }
  return true;
}

// ":" and at least count, address, type and checksum.
bool LooksLikeHexRecord(std::string_view line) {
  return line.size() >= 11 && line.front() == ':' && AllHexDigits(line.substr(1));
}

// "S", the type digit, and at least count, a 16-bit address and checksum.
bool LooksLikeSrecRecord(std::string_view line) {
  return line.size() >= 10 && line[0] == 'S' && line[1] >= '0' && line[1] <= '9' && AllHexDigits(line.substr(2));
}

}  // namespace

const FormatEntry& FormatByLook(std::span<const std::uint8_t> content) {
  const FormatEntry& recognised = FormatByContent(content);
  if (recognised.format != FileFormat::kBin) return recognised;
  const std::string_view line = FirstLine(content);
  if (LooksLikeHexRecord(line)) return FormatOf(FileFormat::kHex);
  if (LooksLikeSrecRecord(line)) return FormatOf(FileFormat::kSrec);
  return recognised;
}

}  // namespace duomira::image
