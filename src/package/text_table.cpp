#include "package/text_table.h"

#include "platform/text_lines.h"

namespace duomira::package {
namespace {

char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// A GBK double-byte character is compared exactly: its second byte may look like an
// ASCII letter but is no letter of its own.
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (static_cast<unsigned char>(a[i]) >= 0x81 && i + 1 < a.size()) {
      if (a[i] != b[i] || a[i + 1] != b[i + 1]) return false;
      ++i;
    } else if (AsciiLower(a[i]) != AsciiLower(b[i])) {
      return false;
    }
  }
  return true;
}

}  // namespace

TextTable::TextTable(std::string_view text) {
  for (const std::string_view line : platform::SplitLines(text)) lines_.emplace_back(line);
}

std::string TextTable::Values(std::string_view name) const {
  for (const std::string& line : lines_) {
    const std::size_t equals = line.find('=');
    if (equals != std::string::npos && SameName(std::string_view(line).substr(0, equals), name)) {
      return line.substr(equals + 1);
    }
  }
  return {};
}

}  // namespace duomira::package
