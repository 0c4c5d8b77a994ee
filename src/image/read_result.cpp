/*
 * Formats the pieces a reader's notes are built from: detail lines, counted nouns, and quoted text
 * or characters.
 */
#include "image/read_result.h"

#include "image/hex_digits.h"

namespace duomira::image {

std::string DetailLine(std::string_view fileName, const ContentNote& note) {
  std::string detail(fileName);
  if (note.line) detail += ":" + std::to_string(*note.line);
  return detail + ": " + note.reason;
}

std::string CountOf(std::uint64_t count, std::string_view noun) {
  // Only a count of exactly 1 drops the s, so 0 gives "0 bytes".
  return std::to_string(count) + " " + std::string(noun) + (count == 1 ? "" : "s");
}

std::string QuotedText(std::string_view text) { return "\"" + std::string(text) + "\""; }

std::string QuotedCharacter(char c) {
  const auto byte = static_cast<unsigned char>(c);
  // Space to tilde print as themselves; control bytes, DEL and bytes above 0x7F are shown in hex.
  if (byte >= 0x20 && byte < 0x7F) return std::string("'") + c + "'";
  const auto pair = kUpperHexPairs[byte];
  return std::string("byte 0x") + pair[0] + pair[1];
}

}  // namespace duomira::image
