#include "image/ti_txt_reader.h"

#include <array>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "image/hex_digits.h"
#include "image/hex_number.h"
#include "image/image_builder.h"
#include "platform/text_lines.h"

namespace duomira::image {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

constexpr auto kHighHalf = HalfByteTable(kHexDigitValue, 4);
constexpr auto kLowHalf = HalfByteTable(kHexDigitValue, 0);

// The most bytes a line that the fast path reads may hold.
constexpr std::size_t kMostFastBytes = 64;

// Data lines nearly always come as digit pairs with one blank between each two, ended by a
// break or the end of the text. Decodes such a line straight from the text into `bytes` and
// returns its length; returns 0 for any other line, which the line rules then read, so that
// every line reads alike on either way.
std::size_t DecodeExactLine(std::string_view rest, std::array<std::uint8_t, kMostFastBytes>& bytes, std::size_t& count) {
  const auto* text = reinterpret_cast<const unsigned char*>(rest.data());
  std::uint16_t seen = 0;
  std::size_t k = 0;
  for (count = 0;;) {
    if (k + 2 > rest.size() || count == kMostFastBytes) return 0;
    const std::uint16_t byte = kHighHalf[text[k]] | kLowHalf[text[k + 1]];
    seen |= byte;
    bytes[count++] = static_cast<std::uint8_t>(byte);
    k += 2;
    if (k == rest.size() || text[k] == '\r' || text[k] == '\n') break;
    if (text[k] != ' ') return 0;
    ++k;
  }
  return seen >= kBadDigit ? 0 : k;
}

std::string_view Trimmed(std::string_view line) {
  const std::size_t first = line.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return line.substr(first, line.find_last_not_of(" \t") - first + 1);
}

std::string CharacterReason(std::string_view line, std::size_t k, std::string_view expected) {
  return "character " + std::to_string(k + 1) + " is " + QuotedCharacter(line[k]) + ", not " + std::string(expected);
}

class TiTxtReader {
 public:
  explicit TiTxtReader(ImageBuilder& builder) : builder_(builder) {}

  ReadResult Read(std::string_view text) {
    platform::LineReader lines(text);
    std::string_view line;
    bool seen = false;  // a section or the end
    std::array<std::uint8_t, kMostFastBytes> bytes;
    for (std::uint64_t number = 1;; ++number) {
      std::size_t count = 0;
      const std::size_t length = next_ ? DecodeExactLine(lines.Remaining(), bytes, count) : 0;
      if (length != 0 && *next_ + count <= 0x100000000ull) {
        Define(std::span(bytes).first(count));
        lines.SkipLine(length);
        continue;
      }
      if (!lines.Next(line)) break;
      const std::string_view item = Trimmed(line);
      if (item.empty()) continue;
      std::optional<std::string> wrong;
      if (item == "q" || item == "Q") return {};
      if (item[0] == '@') {
        wrong = StartSection(line, item);
        seen = true;
      } else {
        wrong = TakeBytes(line);
      }
      if (wrong) return LoadFailure{number, std::move(*wrong)};
    }
    if (!seen) return LoadFailure{std::nullopt, "the text holds no @ADDRESS line and no closing 'q'"};
    ReadResult result;
    result.Warn({std::nullopt, "no closing q; the file may be cut short"});
    return result;
  }

 private:
  std::optional<std::string> StartSection(std::string_view line, std::string_view item) {
    const std::string_view digits = item.substr(1);
    for (std::size_t k = 0; k < digits.size(); ++k) {
      if (kHexDigitValue[static_cast<unsigned char>(digits[k])] == kNotADigit) {
        return CharacterReason(line, static_cast<std::size_t>(digits.data() + k - line.data()), "a hexadecimal digit");
      }
    }
    const std::optional<std::uint32_t> address = ParseHexDigits(digits);
    if (!address) return "the address " + std::string(item) + " is " + (digits.empty() ? "empty" : "beyond 0xFFFFFFFF");
    next_ = *address;
    return std::nullopt;
  }

  // The bytes of a data line, pairs of digits between blanks.
  std::optional<std::string> TakeBytes(std::string_view line) {
    bytes_.clear();
    for (std::size_t k = 0; k < line.size();) {
      if (IsBlank(line[k])) {
        ++k;
        continue;
      }
      const auto digit = [&](std::size_t at) { return kHexDigitValue[static_cast<unsigned char>(line[at])]; };
      if (digit(k) == kNotADigit) return CharacterReason(line, k, "a hexadecimal digit");
      if (k + 1 == line.size() || digit(k + 1) == kNotADigit) {
        if (k + 1 == line.size() || IsBlank(line[k + 1]))
          return "character " + std::to_string(k + 1) + " is a lone digit, not a pair";
        return CharacterReason(line, k + 1, "a hexadecimal digit");
      }
      if (k + 2 < line.size() && !IsBlank(line[k + 2])) return CharacterReason(line, k + 2, "a blank after a pair of digits");
      bytes_.push_back(static_cast<std::uint8_t>(digit(k) << 4 | digit(k + 1)));
      k += 2;
    }
    if (!next_) return std::string("the line holds bytes before the first @ADDRESS line");
    if (*next_ + bytes_.size() > 0x100000000ull) {
      return "the bytes of the section run past 0xFFFFFFFF";
    }
    Define(bytes_);
    return std::nullopt;
  }

  // Defines the bytes of a data line at the section's next address.
  void Define(std::span<const std::uint8_t> bytes) {
    builder_.Define(static_cast<std::uint32_t>(*next_), bytes);
    *next_ += bytes.size();
  }

  ImageBuilder& builder_;
  std::optional<std::uint64_t> next_;  // the address of the section's next byte
  std::vector<std::uint8_t> bytes_;
};

}  // namespace

bool StartsLikeTiTxt(std::span<const std::uint8_t> content) { return !content.empty() && content[0] == '@'; }

ReadResult ReadTiTxtText(std::string_view text, FirmwareImage& image, std::uint8_t fill) {
  ImageBuilder builder;
  ReadResult read = TiTxtReader(builder).Read(text);
  image = std::move(builder).Build(FileFormat::kTiTxt, fill);
  return read;
}

}  // namespace duomira::image
