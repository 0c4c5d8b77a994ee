#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>

#include "image/text_source.h"
#include "platform/text_lines.h"

namespace duomira::image {

// Where the last line break of `read`, a part of a longer text, surely ends, or 0 where it
// holds none: after a line feed, or after a CR that no line feed follows. A CR that ends
// `read` may be the first half of a CR LF, so it does not count.
inline std::size_t LastLineBreakEnd(std::string_view read) {
  if (read.size() < 2) return 0;
  const std::size_t last = read.find_last_of("\r\n", read.size() - 2);
  if (last == std::string_view::npos) return 0;
  return read[last] == '\r' && read[last + 1] == '\n' ? last + 2 : last + 1;
}

// Whether the line at the start of `rest` is `length` characters long: followed by a break
// or the end of the text. Records nearly always are as long as their count says.
inline bool LineIsExactly(std::string_view rest, std::size_t length) {
  return length <= rest.size() && (length == rest.size() || rest[length] == '\r' || rest[length] == '\n');
}

// The lines of a stretch of a record text, as platform::LineReader walks them, a chunk of
// 4 KiB, then twice as much each time up to 128 KiB, after another, each ending after a
// line's break (see LastLineBreakEnd) or at the stretch's end: a walk over a line or two
// reads a page. The reader first looks for the NUL that ends a text: over a chunk that
// costs next to nothing, as the chunk is then in the cache for the lines read from it,
// where over a text of tens of MiB it would be a pass of its own through memory. A chunk
// of a file is read into a buffer of the walk's own, which stays in the cache for the next.
class RecordLines {
 public:
  // The lines from `begin`, where a line starts, up to `end`, where one ends.
  RecordLines(const TextSource& text, std::size_t begin, std::size_t end) : text_(text), next_(begin), end_(end) { ReadChunk(); }

  // The text from the next line on, to the end of its chunk; empty when the lines ran out.
  std::string_view Remaining() {
    if (lines_.Remaining().empty() && !ended_) NextChunk();
    return lines_.Remaining();
  }
  // Stores the next line and returns true, or returns false when the lines ran out.
  bool Next(std::string_view& line) { return !Remaining().empty() && lines_.Next(line); }
  // Passes over the next line, `length` characters that hold no break, and its break.
  void SkipLine(std::size_t length) { lines_.SkipLine(length); }
  // Where in the text the next line starts (the NUL that ended the lines, if one did).
  std::size_t Offset() const { return chunkStart_ + static_cast<std::size_t>(lines_.Remaining().data() - chunk_.data()); }

 private:
  static constexpr std::size_t kFirstChunk = std::size_t{4} << 10;
  static constexpr std::size_t kChunk = std::size_t{128} << 10;

  void NextChunk() {
    // A NUL that ended the lines of the chunk before its end ends the text.
    if (lines_.Remaining().data() != chunk_.data() + chunk_.size() || next_ == end_) {
      ended_ = true;
      return;
    }
    ReadChunk();
  }

  // Takes the lines from next_ on up to the last line break of a chunk, or to the end.
  void ReadChunk() {
    const std::size_t chunk = chunk_.empty() ? kFirstChunk : std::min(2 * chunk_.size(), kChunk);
    for (std::size_t length = chunk;; length *= 2) {
      const std::string_view read = text_.Read(next_, std::min(length, end_ - next_), buffer_);
      std::size_t cut = read.size();
      if (next_ + read.size() < end_) {
        cut = LastLineBreakEnd(read);
        if (cut == 0) continue;  // a line longer than the chunk
      }
      chunk_ = read.substr(0, cut);
      chunkStart_ = next_;
      next_ += cut;
      lines_ = platform::LineReader(chunk_);
      return;
    }
  }

  const TextSource& text_;
  std::size_t next_;  // where the next chunk starts
  std::size_t end_;
  platform::ByteBuffer buffer_;  // a file's chunk
  std::string_view chunk_;
  std::size_t chunkStart_ = 0;
  platform::LineReader lines_{{}};
  bool ended_ = false;
};

}  // namespace duomira::image
