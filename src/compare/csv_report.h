#pragma once

#include <cstdint>
#include <optional>

#include "compare/difference_report.h"
#include "platform/text_sink.h"

namespace duomira::compare {

// The differences as CSV (RFC 4180, CR LF after every record): the header
// "address,file1,file2,kind", then a record per differing address (also outside the common range): "0x" and eight
// hexadecimal digits (as the JSON report writes it, and as no spreadsheet takes for a
// number), the two bytes as two digits each (empty where the file leaves the address
// undefined), and the kind ("both", "file1-only", "file2-only"). With maxLines, at most
// that many records. Returns how many differences were left out; the note that tells it
// is the caller's to show elsewhere, since every record is data.
std::uint64_t WriteCsvReport(const DifferenceReport& report, platform::TextSink& out,
                             std::optional<std::uint64_t> maxLines = std::nullopt);

}  // namespace duomira::compare
