#include "compare/lines_report.h"

#include <algorithm>

#include "platform/line_batch.h"

namespace duomira::compare {

namespace {

void WritePlainLines(const DifferenceReport& report, platform::TextSink& out, std::uint64_t shown) {
  platform::LineBatch lines(out, kDifferenceLineRoom);
  const DifferenceLineLayout layout(report.AddressWidth());
  report.ForEachListedDifference(
      [&lines, &layout](Difference d) {
        // The line feed stands behind the line already.
        lines.Done(layout.Put(lines.Room(), d.address, d.kind, d.byte1, d.byte2) + 1);
      },
      static_cast<std::size_t>(shown));
  lines.Finish();
}

}  // namespace

std::string MoreLinesNote(std::uint64_t more, texts::Language language) {
  return texts::Fill(texts::kMoreLines.In(language), {std::to_string(more)});
}

void WriteLinesReport(const DifferenceReport& report, platform::TextSink& out, std::optional<std::uint64_t> maxLines,
                      const BuildSymbols* names) {
  if (report.HasCommonAddress()) {
    if (report.DifferenceCount() == 0) {
      out.Line(kNoDifferences);
    } else {
      out.Line(HeaderLine(report.AddressWidth()));
      const std::uint64_t shown = std::min<std::uint64_t>(maxLines.value_or(report.DifferenceCount()), report.DifferenceCount());
      if (names != nullptr && names->Known()) {
        DifferenceNamer namer(*names, symbols::PlaceStyle::kReader);
        const DifferenceLineLayout layout(report.AddressWidth());
        report.ForEachListedDifference(
            [&](Difference d) {
              const std::string_view place = namer.Both(d.address);
              char* const line = out.Reserve(kDifferenceLineRoom + 2 + place.size());
              char* end = layout.Put(line, d.address, d.kind, d.byte1, d.byte2);
              if (!place.empty()) {
                *end++ = ' ';
                *end++ = ' ';
                end = std::copy(place.begin(), place.end(), end);
              }
              *end++ = '\n';
              out.Commit(end);
            },
            static_cast<std::size_t>(shown));
      } else {
        WritePlainLines(report, out, shown);
      }
      if (shown < report.DifferenceCount()) out.Line(MoreLinesNote(report.DifferenceCount() - shown));
    }
  }
  for (const std::string& line : report.RangeLines()) out.Line(line);
  for (const std::string& line : report.IgnoredLines()) out.Line(line);
}

}  // namespace duomira::compare
