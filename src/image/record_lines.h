#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>

#include "platform/text_lines.h"

namespace duomira::image {

// The lines of a record text, as platform::LineReader walks them, a chunk of some 64 KiB
// after another, each ending after a line feed (which always ends a line). The reader first
// looks for the NUL that ends a text: over a chunk that costs next to nothing, as the chunk
// is then in the cache for the lines read from it, where over a text of tens of MiB it would
// be a pass of its own through memory.
class RecordLines {
 public:
  explicit RecordLines(std::string_view text) : rest_(text), lines_({}), chunkEnd_(nullptr) { NextChunk(); }

  // The text from the next line on, to the end of its chunk; empty when the lines ran out.
  std::string_view Remaining() {
    if (lines_.Remaining().empty() && !ended_) NextChunk();
    return lines_.Remaining();
  }
  // Stores the next line and returns true, or returns false when the lines ran out.
  bool Next(std::string_view& line) { return !Remaining().empty() && lines_.Next(line); }
  // Passes over the next line, `length` characters that hold no break, and its break.
  void SkipLine(std::size_t length) { lines_.SkipLine(length); }

 private:
  static constexpr std::size_t kChunk = std::size_t{64} << 10;

  void NextChunk() {
    // A NUL that ended the lines of the chunk before its end ends the text.
    if (lines_.Remaining().data() != chunkEnd_ || rest_.empty()) {
      ended_ = true;
      return;
    }
    const std::size_t lineFeed = rest_.find('\n', std::min(kChunk, rest_.size()) - 1);
    const std::size_t cut = lineFeed == std::string_view::npos ? rest_.size() : lineFeed + 1;
    lines_ = platform::LineReader(rest_.substr(0, cut));
    chunkEnd_ = rest_.data() + cut;
    rest_.remove_prefix(cut);
  }

  std::string_view rest_;  // the text after the chunk
  platform::LineReader lines_;
  const char* chunkEnd_;
  bool ended_ = false;
};

}  // namespace duomira::image
