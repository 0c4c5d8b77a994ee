/*
 * Reads the range texts that options take. sym: and sec: forms go to Named, which looks the name
 * up through RangeNames and can return further ranges. A..B and A+LENGTH are checked for order,
 * zero length and running past the 32-bit space. Every failure returns an error that starts with
 * the quoted text, and All flattens the first and further ranges into one list.
 */
#include "image/address_range_parser.h"

#include "image/hex_number.h"
#include "image/read_result.h"

namespace duomira::image {
namespace {

// 2^32 is held in 64 bits so the bound check below cannot overflow.
constexpr std::uint64_t kAddressSpace = std::uint64_t{1} << 32;

// Hexadecimal digits, with or without 0x, of a number too large for ParseHexNumber.
bool TooLargeNumber(std::string_view text) {
  // After the prefix is dropped, a bare "0x" leaves nothing and counts as no number.
  if (text.starts_with("0x") || text.starts_with("0X")) text.remove_prefix(2);
  return !text.empty() && text.find_first_not_of("0123456789abcdefABCDEF") == std::string_view::npos;
}

// Why an address text is none.
std::string AddressFailure(std::string_view text) {
  // A text that reads as a hex number or is all hex digits is reported as too large. Anything else
  // is reported as not an address.
  const bool large = ParseHexNumber(text).has_value() || TooLargeNumber(text);
  return QuotedText(text) + (large ? " lies past 0xFFFFFFFF" : " is not a hexadecimal address");
}

ParsedRange Named(std::string_view text, std::string_view name, bool symbol, const RangeNames* names) {
  const std::string kind = symbol ? "symbol" : "section";
  // "sym:" or "sec:" with nothing after it ends here.
  if (name.empty()) return {std::nullopt, QuotedText(text) + ": the " + kind + " name is empty"};
  if (names == nullptr) return {std::nullopt, QuotedText(text) + ": the image has no " + kind + "s"};
  NamedRange named = symbol ? names->Symbol(name) : names->Section(name);
  if (!named.range) return {std::nullopt, QuotedText(text) + ": " + named.failure};
  // Any further ranges the name takes are moved into the result, after `range`.
  return {named.range, {}, std::move(named.more)};
}

}  // namespace

std::vector<AddressRange> ParsedRange::All() const {
  std::vector<AddressRange> all;
  // A failed parse has neither range nor more, so All gives an empty list.
  if (range) all.push_back(*range);
  all.insert(all.end(), more.begin(), more.end());
  return all;
}

ParsedRange ParseAddressRange(std::string_view text, const RangeNames* names) {
  const auto fail = [text](const std::string& reason) { return ParsedRange{std::nullopt, QuotedText(text) + ": " + reason}; };
  // The prefixes are checked first, so a name containing ".." or "+" is taken whole.
  if (text.starts_with("sym:")) return Named(text, text.substr(4), true, names);
  if (text.starts_with("sec:")) return Named(text, text.substr(4), false, names);

  const std::size_t dots = text.find("..");
  const std::size_t plus = text.find('+');
  // Exactly one separator is allowed: "10..20+4" has both and fails, as does "10" with neither.
  if ((dots == std::string_view::npos) == (plus == std::string_view::npos)) {
    return fail("a range is A..B, A+LENGTH, sym:NAME or sec:NAME");
  }
  const std::string_view startText = text.substr(0, dots != std::string_view::npos ? dots : plus);
  const std::optional<std::uint32_t> start = ParseAddress(startText);
  if (!start) return fail(AddressFailure(startText));

  std::uint64_t end;  // one past the last address
  if (dots != std::string_view::npos) {
    const std::string_view lastText = text.substr(dots + 2);
    const std::optional<std::uint32_t> last = ParseAddress(lastText);
    if (!last) return fail(AddressFailure(lastText));
    // Equal ends are allowed: "100..100" is one address.
    if (*last < *start) return fail("the end lies below the start");
    // The end is held in 64 bits, so a last address of FFFFFFFF gives 2^32 without wrapping.
    end = std::uint64_t{*last} + 1;
  } else {
    const std::string_view lengthText = text.substr(plus + 1);
    const std::optional<std::uint64_t> length = ParseHexNumber(lengthText);
    // All hex digits but unparseable means the length is too large; other texts are not lengths.
    if (!length)
      return fail(TooLargeNumber(lengthText) ? "the range runs past 0xFFFFFFFF"
                                             : QuotedText(lengthText) + " is not a hexadecimal length");
    if (*length == 0) return fail("the length is 0");
    // Start 0xFFFFFF00 allows a length up to 0x100, which ends at FFFFFFFF; 0x101 fails.
    if (*length > kAddressSpace - *start) return fail("the range runs past 0xFFFFFFFF");
    end = *start + *length;
  }
  // end never exceeds 2^32 here, so end - 1 fits in 32 bits.
  return {AddressRange{*start, static_cast<std::uint32_t>(end - 1)}, {}};
}

}  // namespace duomira::image
