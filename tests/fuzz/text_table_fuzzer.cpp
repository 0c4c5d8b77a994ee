// Any bytes as a text table, its first line the name looked up: a value found is what
// follows the first "=" of some line; for a name of ASCII characters, exactly that of the
// first line whose name matches without regard to case.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_input.h"
#include "package/text_table.h"
#include "platform/ascii_case.h"
#include "platform/text_lines.h"
#include "property_check.h"

namespace {

bool IsAscii(std::string_view text) {
  for (const char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input = duomira::fuzz::AsText(data, size);
  const std::size_t firstBreak = input.find('\n');
  const std::string_view name = input.substr(0, firstBreak);
  const std::string_view text = firstBreak == std::string_view::npos ? std::string_view() : input.substr(firstBreak + 1);

  const std::string value = duomira::package::TextTable(text).Values(name);
  // The value of the first line whose name matches, found the plain way; and whether some
  // line carries the value found.
  std::string expected;
  bool found = false;
  bool carried = value.empty();
  duomira::platform::LineReader lines(text);
  for (std::string_view line; lines.Next(line);) {
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) continue;
    carried = carried || line.substr(equals + 1) == value;
    if (!found && duomira::platform::EqualIgnoringAsciiCase(line.substr(0, equals), name)) {
      expected = line.substr(equals + 1);
      found = true;
    }
  }
  FUZZ_CHECK(carried);
  if (IsAscii(name)) FUZZ_CHECK(value == expected);
  return 0;
}
