#include "compare/lines_report.h"

namespace duomira::compare {

std::string MoreLinesNote(std::uint64_t more) { return "（另有 " + std::to_string(more) + " 行差异未列出）"; }

void WriteLinesReport(const DifferenceReport& report, platform::TextSink& out, std::optional<std::uint64_t> maxLines) {
  if (report.HasCommonAddress()) {
    if (report.DifferenceCount() == 0) {
      out.Line(kNoDifferences);
    } else {
      out.Line(HeaderLine(report.AddressWidth()));
      const std::uint64_t shown = std::min<std::uint64_t>(maxLines.value_or(report.DifferenceCount()), report.DifferenceCount());
      report.ForEachDifference(
          [&out, width = report.AddressWidth()](std::uint32_t address, DifferenceKind kind, std::uint8_t byte1,
                                                std::uint8_t byte2) {
            char* line = out.Reserve(kMaxDifferenceLine + 1);
            char* end = line + FormatDifferenceLine(line, width, address, kind, byte1, byte2);
            *end = '\n';
            out.Commit(end + 1);
          },
          static_cast<std::size_t>(shown));
      if (shown < report.DifferenceCount()) out.Line(MoreLinesNote(report.DifferenceCount() - shown));
    }
  }
  for (const std::string& line : report.RangeLines()) out.Line(line);
}

}  // namespace duomira::compare
