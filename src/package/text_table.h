#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace duomira::package {

// A list of name=value lines, the form of the interface text table. The text is GBK and
// is kept as it stands: lines are neither trimmed nor converted, and empty lines stay.
class TextTable {
 public:
  TextTable() = default;
  // Lines end at CR, LF or CR LF; a NUL ends the text.
  explicit TextTable(std::string_view text);

  // The value of the first line whose name, the text before its first "=", equals `name`
  // regardless of ASCII letter case; the empty text when no line has that name.
  std::string Values(std::string_view name) const;

 private:
  std::vector<std::string> lines_;
};

}  // namespace duomira::package
