#include "compare/lines_report.h"

#include "platform/line_batch.h"

namespace duomira::compare {

std::string MoreLinesNote(std::uint64_t more, texts::Language language) {
  return texts::Fill(texts::kMoreLines.In(language), {std::to_string(more)});
}

void WriteLinesReport(const DifferenceReport& report, platform::TextSink& out, std::optional<std::uint64_t> maxLines) {
  if (report.HasCommonAddress()) {
    if (report.DifferenceCount() == 0) {
      out.Line(kNoDifferences);
    } else {
      out.Line(HeaderLine(report.AddressWidth()));
      const std::uint64_t shown = std::min<std::uint64_t>(maxLines.value_or(report.DifferenceCount()), report.DifferenceCount());
      platform::LineBatch lines(out, kMaxDifferenceLine + 1);
      report.ForEachListedDifference(
          [&lines, width = report.AddressWidth()](Difference d) {
            char* line = lines.Room();
            char* end = line + FormatDifferenceLine(line, width, d.address, d.kind, d.byte1, d.byte2);
            *end = '\n';
            lines.Done(end + 1);
          },
          static_cast<std::size_t>(shown));
      lines.Finish();
      if (shown < report.DifferenceCount()) out.Line(MoreLinesNote(report.DifferenceCount() - shown));
    }
  }
  for (const std::string& line : report.RangeLines()) out.Line(line);
}

}  // namespace duomira::compare
