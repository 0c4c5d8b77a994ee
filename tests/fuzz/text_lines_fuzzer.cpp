// The lines of any text: each starts where the break before it ends, holds no break, and
// one break (CR, LF or CR LF) follows each but a last line that meets the end of the
// text; together they take up the text up to its first NUL, and no line starts there.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "fuzz_input.h"
#include "platform/text_lines.h"
#include "property_check.h"

namespace {

// The length of the line break at pos: 2 for CR LF, 1 for a lone CR or LF, else 0.
std::size_t BreakLength(std::string_view text, std::size_t pos) {
  if (text.substr(pos, 2) == "\r\n") return 2;
  return pos < text.size() && (text[pos] == '\r' || text[pos] == '\n') ? 1 : 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = duomira::fuzz::AsText(data, size);
  const std::string_view visible = text.substr(0, text.find('\0'));
  const std::vector<std::string_view> lines = duomira::platform::SplitLines(text);
  std::size_t pos = 0;
  for (const std::string_view line : lines) {
    FUZZ_CHECK(pos < visible.size());
    FUZZ_CHECK(line.data() == visible.data() + pos);
    FUZZ_CHECK(line.find_first_of("\r\n") == std::string_view::npos);
    pos += line.size();
    const std::size_t breakLength = BreakLength(visible, pos);
    FUZZ_CHECK(breakLength > 0 || pos == visible.size());
    pos += breakLength;
  }
  FUZZ_CHECK(pos == visible.size());
  return 0;
}
