#pragma once

#include <cstddef>
#include <cstdint>

#include "image/firmware_image.h"
#include "image/read_result.h"
#include "property_check.h"

namespace duomira::fuzz {

// The invariants every user of an image relies on, whatever a reader made of its input:
// the format and fill it was read with; runs that ascend without overlapping or touching,
// each holding bytes and ending within the address space; the range and the byte count
// that follow from them.
inline void CheckLayout(const image::FirmwareImage& image, image::FileFormat format, std::uint8_t fill) {
  FUZZ_CHECK(image.format() == format);
  FUZZ_CHECK(image.fill() == fill);
  const auto& runs = image.runs();
  std::uint64_t count = 0;
  for (std::size_t k = 0; k < runs.size(); ++k) {
    FUZZ_CHECK(!runs[k].bytes.empty());
    FUZZ_CHECK(runs[k].end() <= 0x100000000ull);
    if (k > 0) FUZZ_CHECK(runs[k].start > runs[k - 1].end());
    count += runs[k].bytes.size();
  }
  FUZZ_CHECK(count == image.DefinedByteCount());
  if (runs.empty()) {
    FUZZ_CHECK(!image.range());
  } else {
    FUZZ_CHECK(image.range()->first == runs.front().start && image.range()->last == runs.back().last());
  }
}

// A failure says why; a text format's failure also says on which line, unless the text
// holds no record at all. So does a text format's warning, unless it concerns the whole
// text.
inline void CheckFailure(const image::ReadResult& read, bool byLine) {
  for (const image::LoadWarning& warning : read.warnings()) {
    FUZZ_CHECK(!warning.reason.empty());
    FUZZ_CHECK(!warning.line || (byLine && *warning.line >= 1));
  }
  if (read) return;
  FUZZ_CHECK(!read.failure()->reason.empty());
  FUZZ_CHECK(read.failure()->line.has_value() == (byLine && read.failure()->reason != "no records"));
  FUZZ_CHECK(!read.failure()->line || *read.failure()->line >= 1);
}

}  // namespace duomira::fuzz
