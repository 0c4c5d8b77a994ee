/*
 * Writes the difference report as CSV, building each record byte by byte in the fixed room a
 * LineBatch hands out. Each record is committed with Done, and Finish writes out what is still
 * gathered.
 */
#include "compare/csv_report.h"

#include <cstring>

#include "image/hex_digits.h"
#include "platform/line_batch.h"

namespace duomira::compare {
namespace {

// "0xAAAAAAAA,B1,B2,file2-only" and CR LF.
constexpr std::size_t kMaxRecord = 2 + 8 + 1 + 2 + 1 + 2 + 1 + 10 + 2;

}  // namespace

std::uint64_t WriteCsvReport(const DifferenceReport& report, platform::TextSink& out, std::optional<std::uint64_t> maxLines) {
  out.Write("address,file1,file2,kind\r\n");
  const std::uint64_t count = report.Totals().differing();
  // With no limit, shown equals the count, and a limit above the count is cut to it. For example,
  // 500 differences with a limit of 100 leave 400 to report.
  const std::uint64_t shown = std::min(maxLines.value_or(count), count);
  platform::LineBatch records(out, kMaxRecord);
  report.ForEachDifference(
      [&records](Difference d) {
        char* const record = records.Room();
        char* p = record;
        *p++ = '0';
        *p++ = 'x';
        p = image::PutAddress(p, d.address, 8);
        *p++ = ',';
        // A side that leaves the address undefined gets no digits between its commas.
        if (d.kind != DifferenceKind::kFile1Empty) p = image::PutHexByte(p, d.byte1);
        *p++ = ',';
        if (d.kind != DifferenceKind::kFile2Empty) p = image::PutHexByte(p, d.byte2);
        *p++ = ',';
        const std::string_view id = KindId(d.kind);
        std::memcpy(p, id.data(), id.size());
        p += id.size();
        *p++ = '\r';
        *p++ = '\n';
        records.Done(p);
      },
      static_cast<std::size_t>(shown));
  records.Finish();
  // The number left out, for the caller's note.
  return count - shown;
}

}  // namespace duomira::compare
