#pragma once

#include "compare/comparison.h"
#include "platform/text_sink.h"

namespace duomira::compare {

// The comparison as one JSON document (UTF-8):
//   files: for each file block, in order: name, formatChoice (auto|bin|hex), format (bin|hex),
//     fill ("FF"), base (a BIN image's "0x…", else null), definedBytes, runCount, lowest and
//     highest ("0x…", null without bytes), crc32, sha256, warnings (line, null where the
//     warning concerns the whole file, and reason of each doubt the load had);
//   mode (used|whole|filled), sharedAddresses, rangesDiffer;
//   totals: differingBytes, bothBytes, file1Only, file2Only, ranges, first, last;
//   ranges: first, last, length, kinds (both|file1-only|file2-only) of each difference range;
//   with withLines also lineColumns and lines: [address, file1, file2, kind] per differing
//   address, a byte null where its file leaves the address undefined.
// Totals, ranges and lines count every difference, also outside the common range; the
// report needs ReportDetail::kRanges, and kLines with withLines.
// Addresses are strings "0x" and eight hexadecimal digits. The document is written as it is
// made, so that millions of lines never sit in memory as text.
void WriteJsonReport(const Comparison& comparison, platform::TextSink& out, bool withLines);

}  // namespace duomira::compare
