#pragma once

#include <string_view>
#include <vector>

namespace duomira::platform {

// Walks a text line by line with the classic string-list rules: the text ends at its
// first NUL; CR, LF and CR LF each end a line, so LF CR and CR CR leave an empty line
// between; a break at the very end adds no empty line. Lines hold no break characters
// and are views into the text, which must outlive the reader.
class LineReader {
 public:
  explicit LineReader(std::string_view text);

  // Stores the next line and returns true, or returns false when the text is used up.
  bool Next(std::string_view& line);

  // The text from the next line on, for a caller that can tell a line's length faster
  // than the reader finds its break.
  std::string_view Remaining() const { return {pos_, static_cast<std::size_t>(end_ - pos_)}; }
  // Passes over the next line, `length` characters that hold no break, and its break.
  void SkipLine(std::size_t length);

 private:
  const char* pos_;
  const char* end_;
};

std::vector<std::string_view> SplitLines(std::string_view text);

}  // namespace duomira::platform
