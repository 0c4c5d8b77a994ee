/*
 * Turns the texts of one input's range operations into RangeOperations, stopping at the first text
 * that does not parse and reporting the operation's name, the quoted text and the reason. Crop,
 * exclude and fill ranges go through the shared address range parser, which can resolve sym: and
 * sec: names through `names`. Offsets, pad-to addresses and sizes use the hexadecimal parser, with
 * bounds checked here against the 2^32 address space. NamesSymbols only searches the texts, so it
 * can be called before any names are available.
 */
#include "transform/range_texts.h"

#include <charconv>

#include "image/address_range_parser.h"
#include "image/hex_number.h"
#include "image/read_result.h"

namespace duomira::transform {
namespace {

constexpr std::uint64_t kAddressSpace = std::uint64_t{1} << 32;

// Only spaces and tabs are trimmed; a text that is all blanks becomes empty.
std::string_view Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Why a text of one operation is none: "NAME \"TEXT\": REASON".
std::string Failure(std::string_view operation, std::string_view text, std::string_view reason) {
  return std::string(operation) + " " + image::QuotedText(text) + ": " + std::string(reason);
}

// Every range of the texts, each of which may hold several separated by commas; false
// with error set where one is no range.
bool ParseRanges(const std::vector<std::string>& texts, std::string_view operation, std::vector<image::AddressRange>& ranges,
                 std::string& error, const image::RangeNames* names) {
  for (const std::string& text : texts) {
    std::string_view rest = text;
    // Each comma-separated piece is parsed on its own. The last piece has no comma, and substr
    // with npos then takes the rest; an empty piece is handed to the parser as empty text.
    for (;;) {
      const std::size_t comma = rest.find(',');
      const image::ParsedRange parsed = image::ParseAddressRange(Trimmed(rest.substr(0, comma)), names);
      if (!parsed.range) {
        error = std::string(operation) + " " + parsed.error;
        return false;
      }
      // One text can stand for several ranges, and all of them are kept.
      const std::vector<image::AddressRange> all = parsed.All();
      ranges.insert(ranges.end(), all.begin(), all.end());
      if (comma == std::string_view::npos) break;
      rest.remove_prefix(comma + 1);
    }
  }
  return true;
}

std::optional<std::int64_t> ParseOffset(std::string_view text) {
  bool negative = false;
  // The sign is optional, and "+" is accepted too.
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  const std::optional<std::uint64_t> magnitude = image::ParseHexNumber(text);
  // Magnitudes stay below 2^32, so offsets run from -FFFFFFFF to FFFFFFFF and always fit int64.
  if (!magnitude || *magnitude >= kAddressSpace) return std::nullopt;
  return negative ? -static_cast<std::int64_t>(*magnitude) : static_cast<std::int64_t>(*magnitude);
}

}  // namespace

std::optional<std::uint64_t> ParseSize(std::string_view text) {
  std::uint64_t unit = 1;
  if (!text.empty()) {
    // Only the upper-case letters K, M and G are units.
    switch (text.back()) {
      case 'K': unit = std::uint64_t{1} << 10; break;
      case 'M': unit = std::uint64_t{1} << 20; break;
      case 'G': unit = std::uint64_t{1} << 30; break;
      default: break;
    }
    if (unit != 1) text.remove_suffix(1);
  }
  std::optional<std::uint64_t> number;
  if (text.starts_with("0x") || text.starts_with("0X")) {
    number = image::ParseHexNumber(text);
  } else if (std::uint64_t value = 0; !text.empty()) {
    // The decimal digits must fill the whole text; anything left after them rejects it.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error == std::errc() && end == text.data() + text.size()) number = value;
  }
  // The bound is compared before multiplying, so the product cannot overflow. Example: "4G" gives
  // 4, not above 2^32 / 2^30 = 4, so it yields 2^32, while "5G" is refused.
  if (!number || *number == 0 || *number > kAddressSpace / unit) return std::nullopt;
  return *number * unit;
}

bool NamesSymbols(const RangeTexts& texts) {
  for (const std::vector<std::string>* list : {&texts.crop, &texts.exclude, &texts.fills}) {
    for (const std::string& text : *list) {
      // A plain text search: "sym:" or "sec:" anywhere in a text counts, even inside a larger
      // word.
      if (text.find("sym:") != std::string::npos || text.find("sec:") != std::string::npos) return true;
    }
  }
  return false;
}

ParsedOperations ParseRangeOperations(const RangeTexts& texts, const image::RangeNames* names) {
  RangeOperations operations;
  std::string error;
  // ParseRanges fills in error itself, so it is returned as it stands.
  if (!ParseRanges(texts.crop, "crop", operations.crop, error, names) ||
      !ParseRanges(texts.exclude, "exclude", operations.exclude, error, names)) {
    return {std::nullopt, error};
  }
  if (!texts.offset.empty()) {
    const std::optional<std::int64_t> offset = ParseOffset(Trimmed(texts.offset));
    // The reason quotes the text as given, untrimmed.
    if (!offset) return {std::nullopt, Failure("offset", texts.offset, "not a hexadecimal number of -FFFFFFFF to FFFFFFFF")};
    operations.offset = *offset;
  }
  for (const std::string& text : texts.fills) {
    // The text is split at its first '='. Without one, the byte stays nullopt and substr(0, npos)
    // gives the whole text as the range.
    const std::size_t equals = text.find('=');
    std::optional<std::uint8_t> value;
    if (equals != std::string::npos) {
      value = image::ParseFill(Trimmed(std::string_view(text).substr(equals + 1)));
      if (!value) return {std::nullopt, Failure("fill", text, "the byte after '=' must be 00 to FF")};
    }
    std::vector<image::AddressRange> ranges;
    if (!ParseRanges({text.substr(0, equals)}, "fill", ranges, error, names)) return {std::nullopt, error};
    // Every range of one fill text gets the same byte.
    for (const image::AddressRange& range : ranges) operations.fills.push_back({range, value});
  }
  if (!texts.padTo.empty()) {
    operations.padTo = image::ParseHexNumber(Trimmed(texts.padTo));
    // Up to and including 2^32, which pads to the end of the address space.
    if (!operations.padTo || *operations.padTo > kAddressSpace) {
      return {std::nullopt, Failure("pad-to", texts.padTo, "not a hexadecimal address up to 100000000")};
    }
  }
  if (!texts.align.empty()) {
    const std::optional<std::uint64_t> align = ParseSize(Trimmed(texts.align));
    // ParseSize accepts 2^32 ("4G"), but an alignment must fit 32 bits, so it is refused here.
    if (!align || *align >= kAddressSpace) {
      return {std::nullopt, Failure("align", texts.align, "not a size of 1 byte to 2G")};
    }
    operations.align = static_cast<std::uint32_t>(*align);
  }
  return {std::move(operations), {}};
}

}  // namespace duomira::transform
