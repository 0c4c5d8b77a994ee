#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "image/read_result.h"
#include "image/text_source.h"

namespace duomira::image {

// How the lines of a record text were read up to their end without a failure: the lines
// passed, the records among them and, when an end record ended the text, its line and
// where the text after that line begins; else where the lines ran out.
struct RecordLinesRead {
  std::uint64_t lines = 0;
  std::uint64_t records = 0;
  std::optional<std::uint64_t> endLine;
  std::size_t afterEnd = 0;
  std::size_t linesEnd = 0;  // where nothing ended them: at a NUL byte, or at the text's end
};

// What the end of a record text (Intel HEX, S-record) tells, given the whole text, a NUL
// byte and all, and how its lines were read: a text without any record fails "no records"; one whose records run out
// at a NUL byte before an end record fails, naming the byte's offset; one whose lines run
// out before an end record warns that it may be cut short; one with non-empty lines after
// its end record warns that they are not read, on the line of `endRecord` (a noun phrase:
// "this record of count 0").
void JudgeTextEnd(const TextSource& text, const RecordLinesRead& read, std::string_view endRecord, ReadResult& result);

}  // namespace duomira::image
