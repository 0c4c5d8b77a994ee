#include "image/record_text_end.h"

#include <string>

#include "image/record_lines.h"

namespace duomira::image {
namespace {

// Lines from `begin` on that hold more than blanks and tabs.
std::uint64_t NonEmptyLines(const TextSource& text, std::size_t begin) {
  RecordLines lines(text, begin, text.size());
  std::uint64_t count = 0;
  for (std::string_view line; lines.Next(line);) count += line.find_first_not_of(" \t") != std::string_view::npos;
  return count;
}

std::string Offset(std::size_t offset) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string hex;
  for (std::size_t rest = offset; hex.empty() || rest != 0; rest >>= 4) hex.insert(hex.begin(), kDigits[rest & 0xF]);
  return std::to_string(offset) + " (0x" + hex + ")";
}

}  // namespace

void JudgeTextEnd(const TextSource& text, const RecordLinesRead& read, std::string_view endRecord, ReadResult& result) {
  if (read.endLine) {
    if (const std::uint64_t unread = NonEmptyLines(text, read.afterEnd); unread != 0) {
      result.Warn({read.endLine, std::string(endRecord) + " ends the file; " + CountOf(unread, "non-empty line") + " after it " +
                                     (unread == 1 ? "is" : "are") + " not read"});
    }
    return;
  }
  if (read.records == 0) {
    result.Fail({std::nullopt, "no records"});
    return;
  }
  if (const std::size_t nul = read.linesEnd; nul < text.size()) {
    // The lines, which stop at the first NUL, ran out at one. It lies on the line after the
    // last one read when a break comes right before it.
    platform::ByteBuffer block;
    const char before = nul == 0 ? '\n' : text.Read(nul - 1, 1, block).front();
    const bool lineStart = before == '\n' || before == '\r';
    result.Fail(
        {read.lines + (lineStart ? 1 : 0), "a NUL byte at offset " + Offset(nul) + " ends the text before an end record"});
    return;
  }
  result.Warn({std::nullopt, "no end record; the file may be cut short"});
}

}  // namespace duomira::image
