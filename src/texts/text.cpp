/*
 * Replaces numbered placeholders in a pattern with values, in one pass from left to right.
 */
#include "texts/text.h"

namespace duomira::texts {

std::string Fill(std::string_view pattern, std::initializer_list<std::string_view> values) {
  std::string filled;
  filled.reserve(pattern.size() + 16 * values.size());
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char next = i + 1 < pattern.size() ? pattern[i + 1] : '\0';
    const auto index = static_cast<std::size_t>(next - '1');
    // A "%" before a number with no value, such as "%3" with two values given, stays as written,
    // as does a "%" at the end.
    if (pattern[i] == '%' && next >= '1' && next <= '9' && index < values.size()) {
      filled += values.begin()[index];
      ++i;
    } else {
      filled += pattern[i];
    }
  }
  return filled;
}

}  // namespace duomira::texts
