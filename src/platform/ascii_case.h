#pragma once

#include <string_view>

namespace duomira::platform {

// Equal when the texts differ at most in the letter case of ASCII letters; other bytes
// must match exactly. The names and extensions compared this way are ASCII.
constexpr bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

}  // namespace duomira::platform
