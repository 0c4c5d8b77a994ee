/*
 * Writes the lines report: a header, one line per listed difference up to a limit, a note on how
 * many were left out, then the range and ignored-address lines. When build symbols are known, each
 * line gets the name of the place its address lies in. Otherwise lines go through a LineStream.
 */
#include "compare/lines_report.h"

#include <algorithm>

#include "compare/line_stream.h"
#include "platform/line_batch.h"

namespace duomira::compare {

std::string MoreLinesNote(std::uint64_t more, texts::Language language) {
  return texts::Fill(texts::kMoreLines.In(language), {std::to_string(more)});
}

void WriteLinesReport(const DifferenceReport& report, platform::TextSink& out, std::optional<std::uint64_t> maxLines,
                      const BuildSymbols* names) {
  // Without a shared address or a difference there is no header and no line; only the end part
  // follows.
  if (report.HasCommonAddress() && report.DifferenceCount() != 0) {
    out.Line(HeaderLine(report.AddressWidth()));
    // For example, maxLines 100 with 250 differences shows 100 lines and a note of 150 more; no
    // limit shows all of them.
    const std::uint64_t shown = std::min<std::uint64_t>(maxLines.value_or(report.DifferenceCount()), report.DifferenceCount());
    if (names != nullptr && names->Known()) {
      DifferenceNamer namer(*names, symbols::PlaceStyle::kReader);
      const DifferenceLineLayout layout(report.AddressWidth());
      platform::LineBatch lines(out, kDifferenceLineRoom);
      report.ForEachListedDifference(
          [&](Difference d) {
            const std::size_t placeLength = namer.Seek(d.address);
            // Room for the line, two blanks, the place name and the line feed.
            char* const line = lines.Room(kDifferenceLineRoom + 2 + placeLength + 1);
            char* end = layout.Put(line, d.address, d.kind, d.byte1, d.byte2);
            if (placeLength != 0) {
              *end++ = ' ';
              *end++ = ' ';
              char* const place = end;
              end = namer.Put(place);
              if (end == place) end -= 2;  // a place without a name
            }
            *end++ = '\n';
            lines.Done(end);
          },
          static_cast<std::size_t>(shown));
      lines.Finish();
    } else {
      // No header here, because it was written above.
      LineStream lines(out, report.AddressWidth(), false);
      report.ForEachListedDifference([&lines](const Difference& d) { lines.Line(d); }, static_cast<std::size_t>(shown));
      lines.Finish();
    }
    if (shown < report.DifferenceCount()) out.Line(MoreLinesNote(report.DifferenceCount() - shown));
  }
  WriteLinesReportEnd(report, out);
}

void WriteLinesReportEnd(const DifferenceReport& report, platform::TextSink& out) {
  // The "no differences" note appears only when the images share an address. Range lines and
  // ignored lines always follow.
  if (report.HasCommonAddress() && report.DifferenceCount() == 0) out.Line(kNoDifferences);
  for (const std::string& line : report.RangeLines()) out.Line(line);
  for (const std::string& line : report.IgnoredLines()) out.Line(line);
}

}  // namespace duomira::compare
