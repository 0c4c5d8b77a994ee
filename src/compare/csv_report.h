#pragma once

#include <cstdint>
#include <optional>

#include "compare/difference_report.h"
#include "platform/text_sink.h"

namespace duomira::compare {

// The differences as CSV (RFC 4180, CR LF after every record): the header
// "address,file1,file2,kind", then a record per differing address (also outside the common range): eight hexadecimal
// digits, the two bytes as two digits each (empty where the file leaves the address
// undefined), and the kind ("both", "file1-only", "file2-only"). With maxLines, at most
// that many records, then one whose first field tells how many more there were.
void WriteCsvReport(const DifferenceReport& report, platform::TextSink& out,
                    std::optional<std::uint64_t> maxLines = std::nullopt);

}  // namespace duomira::compare
