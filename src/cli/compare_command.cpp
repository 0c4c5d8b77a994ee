#include "cli/compare_command.h"

#include "cli/stream_message_sink.h"
#include "compare/csv_report.h"
#include "compare/json_report.h"
#include "compare/lines_report.h"
#include "compare/ranges_report.h"
#include "compare/summary_report.h"
#include "operations/compare_blocks.h"

namespace duomira::cli {
namespace {

enum class ReportForm { kLines, kRanges, kSummary, kJson, kCsv };

int RunCompare(const Command& self, const Arguments& arguments, Outputs& outputs) {
  std::string problem;
  if (arguments.positionals.size() != 2) return UsageError(outputs.err, "compare needs FILE1 and FILE2", self.usage);
  const auto block1 = ParseFileBlock(arguments, image::kFile1Label, arguments.positionals[0], "1", problem);
  const auto block2 = ParseFileBlock(arguments, image::kFile2Label, arguments.positionals[1], "2", problem);
  const auto mode =
      ParseChoice(arguments, "mode", {compare::kCompareModeNames.begin(), compare::kCompareModeNames.end()}, problem);
  const auto form = ParseChoice(arguments, "report", {"lines", "ranges", "summary", "json", "csv"}, problem);
  if (!block1 || !block2 || !mode || !form) return UsageError(outputs.err, problem, self.usage);
  const auto report = static_cast<ReportForm>(*form);
  std::optional<std::uint64_t> maxLines;
  if (arguments.Has("max-lines")) {
    if (report != ReportForm::kLines && report != ReportForm::kCsv) {
      return UsageError(outputs.err, "--max-lines needs --report lines or csv", self.usage);
    }
    maxLines = ParseCount(arguments, "max-lines", problem);
    if (!maxLines) return UsageError(outputs.err, problem, self.usage);
  }
  const bool withLines = arguments.Has("with-lines");
  if (withLines && report != ReportForm::kJson) return UsageError(outputs.err, "--with-lines needs --report json", self.usage);

  // A report keeps only what its form tells: the summary nothing per difference, the ranges
  // nothing per address.
  compare::ReportDetail detail = compare::ReportDetail::kLines;
  if (report == ReportForm::kSummary) detail = compare::ReportDetail::kTotals;
  if (report == ReportForm::kRanges || (report == ReportForm::kJson && !withLines)) detail = compare::ReportDetail::kRanges;
  StreamMessageSink sink(outputs.err);
  const std::optional<compare::Comparison> comparison =
      operations::CompareFileBlocks({*block1, {}}, {*block2, {}}, static_cast<compare::CompareMode>(*mode), sink, detail);
  if (!comparison) return kExitFailure;
  ShowWarnings(comparison->warnings1, outputs.err);
  ShowWarnings(comparison->warnings2, outputs.err);

  // Straight into the output blocks: a report may run to millions of lines.
  switch (report) {
    case ReportForm::kLines: compare::WriteLinesReport(comparison->report, outputs.out, maxLines); break;
    case ReportForm::kRanges: compare::WriteRangesReport(comparison->report, outputs.out); break;
    case ReportForm::kSummary: compare::WriteSummaryReport(*comparison, outputs.out); break;
    case ReportForm::kJson: compare::WriteJsonReport(*comparison, outputs.out, withLines); break;
    case ReportForm::kCsv: compare::WriteCsvReport(comparison->report, outputs.out, maxLines); break;
  }
  outputs.out.Flush();
  // The lines read their bytes from the images: a file cut short meanwhile gave zeros.
  comparison->image1.EnsureIntact();
  comparison->image2.EnsureIntact();
  return comparison->report.FoundDifferences() ? kExitDifferent : kExitSuccess;
}

}  // namespace

const Command kCompareCommand{
    "compare",
    "duomira-cli compare FILE1 FILE2 [--format1 auto|" + FormatNames(false) + "] [--format2 auto|" + FormatNames(false) +
        "] [--fill1 TEXT] [--fill2 TEXT] [--base1 ADDR] [--base2 ADDR] [--mode used|whole|filled] "
        "[--report lines|ranges|summary|json|csv] [--max-lines N] [--with-lines] [--strict] [--encoding utf-8|gbk]",
    {"format1", "format2", "fill1", "fill2", "base1", "base2", "mode", "report", "max-lines"},
    {"with-lines", "strict"},
    RunCompare,
};

}  // namespace duomira::cli
