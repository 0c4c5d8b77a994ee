/*
 * Checks a typed option value against the option's kind and its named choices, and words the rule
 * for the message when a value is refused. AcceptedValue tries the choices first, so a choice name
 * or alias wins over reading the text as an address, byte, count or size. ValueRule puts the same
 * choices after the kind's rule, and ListOfNames joins them as a sentence does.
 */
#include "cli/option_values.h"

#include "image/hex_number.h"
#include "platform/ascii_case.h"
#include "transform/range_texts.h"

namespace duomira::cli {
namespace {

// Counts run up to 18 decimal digits, which no count of differences reaches.
constexpr std::size_t kMaxCountDigits = 18;

// Cuts only a "0x" or "0X" prefix, so "0x1F" becomes "1F" and "1F" stays as it is.
std::string_view WithoutHexPrefix(std::string_view text) {
  if (text.starts_with("0x") || text.starts_with("0X")) text.remove_prefix(2);
  return text;
}

// Looks at each choice's name and then its aliases, in table order, ignoring ASCII case. The first
// match wins, so where two choices share an alias, the earlier one is found.
const Choice* FindChoice(const Option& option, const std::string& value) {
  for (const Choice& choice : option.choices) {
    if (platform::EqualIgnoringAsciiCase(choice.name, value)) return &choice;
    for (const std::string& alias : choice.aliases) {
      if (platform::EqualIgnoringAsciiCase(alias, value)) return &choice;
    }
  }
  return nullptr;
}

}  // namespace

std::optional<std::string> AcceptedValue(const Option& option, const std::string& value) {
  // An alias, or a name typed in other letter case, comes back as the choice's own name.
  if (const Choice* choice = FindChoice(option, value)) return choice->name;
  switch (option.kind) {
    case ValueKind::kAddress:
      if (image::ParseAddress(value)) return value;
      return std::nullopt;
    case ValueKind::kByte:
      // The byte is handed on without its prefix: "0xff" is accepted as "ff".
      if (image::ParseFill(WithoutHexPrefix(value))) return std::string(WithoutHexPrefix(value));
      return std::nullopt;
    case ValueKind::kCount:
      // Only digits, 1 to 18 of them: "123" passes, while "", "-1", "+5" and any 19-digit text
      // fail.
      if (!value.empty() && value.size() <= kMaxCountDigits && value.find_first_not_of("0123456789") == std::string::npos) {
        return value;
      }
      return std::nullopt;
    case ValueKind::kSize:
      if (transform::ParseSize(value)) return value;
      return std::nullopt;
    // Any text is taken as a file name.
    case ValueKind::kFile: return value;
    case ValueKind::kText:
      if (option.accepts == nullptr || option.accepts(value)) return value;
      return std::nullopt;
    case ValueKind::kNone:
    // These kinds take no free value, so only a listed choice, matched above, is accepted.
    case ValueKind::kChoice: return std::nullopt;
  }
  return std::nullopt;
}

std::string ValueRule(const Option& option) {
  // Any choices follow the kind's rule. With choices "a" and "b", an address option reads "...,
  // with or without 0x, or a or b".
  const std::string named = option.choices.empty() ? "" : ", or " + ListOfNames(ChoiceNames(option));
  switch (option.kind) {
    case ValueKind::kAddress: return "an address is hexadecimal, 0 to FFFFFFFF, with or without 0x" + named;
    case ValueKind::kByte: return "a byte is hexadecimal, 00 to FF, with or without 0x" + named;
    // The largest count is spelled from the same limit the check uses, as eighteen nines.
    case ValueKind::kCount: return "a count is decimal, 0 to " + std::string(kMaxCountDigits, '9') + named;
    case ValueKind::kSize:
      return "a size is decimal, or hexadecimal after 0x, with K, M or G for KiB, MiB or GiB; 1 byte to 4G" + named;
    case ValueKind::kChoice: return "choose " + ListOfNames(ChoiceNames(option));
    case ValueKind::kText: return option.valueRule;
    case ValueKind::kNone:
    case ValueKind::kFile: return {};
  }
  return {};
}

std::string ListOfNames(const std::vector<std::string>& names, const std::string& lastJoin) {
  std::string list;
  for (std::size_t k = 0; k < names.size(); ++k) {
    // The first name has no separator, the last is joined by lastJoin and the others by ", ". So
    // {"a","b","c"} gives "a, b or c", one name gives itself and none gives "".
    list += (k == 0 ? "" : k + 1 == names.size() ? lastJoin : ", ") + names[k];
  }
  return list;
}

std::vector<std::string> ChoiceNames(const Option& option) {
  std::vector<std::string> names;
  for (const Choice& choice : option.choices) names.push_back(choice.name);
  return names;
}

}  // namespace duomira::cli
