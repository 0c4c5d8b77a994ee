#include "cli/compare_command.h"

#include "cli/cli.h"
#include "cli/image_options.h"
#include "cli/inputs.h"
#include "cli/option_checks.h"
#include "cli/stream_message_sink.h"
#include "compare/csv_report.h"
#include "compare/image_comparison.h"
#include "compare/json_report.h"
#include "compare/lines_report.h"
#include "compare/ranges_report.h"
#include "compare/summary_report.h"
#include "operations/input_block.h"

namespace duomira::cli {
namespace {

compare::CompareMode ModeNamed(const std::string& name) {
  for (std::size_t k = 0; k < compare::kCompareModeNames.size(); ++k) {
    if (compare::kCompareModeNames[k] == name) return static_cast<compare::CompareMode>(k);
  }
  return compare::CompareMode::kUsedOnly;
}

void WriteReport(const compare::Comparison& comparison, const Arguments& arguments, Outputs& outputs) {
  const std::string form = arguments.Value("report");
  std::optional<std::uint64_t> maxLines;
  if (arguments.Has("max-lines")) maxLines = std::stoull(arguments.Value("max-lines"));
  // Straight into the output blocks: a report may run to millions of lines.
  if (form == "ranges") {
    compare::WriteRangesReport(comparison.report, outputs.out);
  } else if (form == "summary") {
    compare::WriteSummaryReport(comparison, outputs.out);
  } else if (form == "json") {
    compare::WriteJsonReport(comparison, outputs.out, arguments.Has("with-lines"));
  } else if (form == "csv") {
    // The note on what was left out is no record: it goes to stderr.
    const std::uint64_t leftOut = compare::WriteCsvReport(comparison.report, outputs.out, maxLines);
    if (leftOut != 0) outputs.err.Line(compare::MoreLinesNote(leftOut));
  } else {
    compare::WriteLinesReport(comparison.report, outputs.out, maxLines);
  }
  outputs.out.Flush();
  // The lines read their bytes from the images: a file cut short meanwhile gave zeros.
  comparison.image1.EnsureIntact();
  comparison.image2.EnsureIntact();
}

// A report keeps only what its form tells: the summary (and quiet mode) nothing per
// difference, the ranges nothing per address.
compare::ReportDetail DetailOf(const Arguments& arguments, bool quiet) {
  const std::string form = arguments.Value("report");
  if (quiet || form == "summary") return compare::ReportDetail::kTotals;
  if (form == "ranges" || (form == "json" && !arguments.Has("with-lines"))) return compare::ReportDetail::kRanges;
  return compare::ReportDetail::kLines;
}

}  // namespace

int RunCompare(const Command& self, const Arguments& arguments, Outputs& outputs) {
  if (arguments.operands[0] == "-" && arguments.operands[1] == "-") {
    return UsageError(outputs.err, {"FILE1 and FILE2 cannot both be standard input"}, self);
  }
  // A bank-2 build is compared with a bank-1 build by moving one of them: --offset2 -0x80000.
  const operations::InputBlock input1{InputBlock(arguments, 0, "1"), RangeTextsOf(arguments, "1")};
  const operations::InputBlock input2{InputBlock(arguments, 1, "2"), RangeTextsOf(arguments, "2")};
  const image::FileBlock& block1 = input1.file;
  const image::FileBlock& block2 = input2.file;
  StreamMessageSink sink(outputs.err);
  std::optional<image::LoadedImage> image1 = operations::LoadInputBlock(input1, sink, LoadInput);
  if (!image1) return kExitFailure;
  ShowWarnings(image1->warnings, outputs.err);
  std::optional<image::LoadedImage> image2 = operations::LoadInputBlock(input2, sink, LoadInput);
  if (!image2) return kExitFailure;
  ShowWarnings(image2->warnings, outputs.err);
  const Situation situation{{{"FILE1", image1->format(), FillsWithInputFill(input1.ranges)},
                             {"FILE2", image2->format(), FillsWithInputFill(input2.ranges)}},
                            std::nullopt};
  if (const std::optional<std::string> problem = FindInapplicableOption(self, arguments, situation)) {
    return UsageError(outputs.err, {*problem, {}, false}, self);
  }
  for (const auto& [block, image, option] :
       {std::tuple(&block1, &*image1, "format1"), std::tuple(&block2, &*image2, "format2")}) {
    if (const std::optional<std::string> hint = InputFormatHint(*block, *image, option)) Hint(outputs, *hint);
  }

  const compare::CompareMode mode = ModeNamed(arguments.Value("mode"));
  compare::DifferenceReport report = compare::CompareImages(*image1, *image2, mode, DetailOf(arguments, outputs.quiet));
  const int status = report.FoundDifferences() ? kExitDifferent : kExitSuccess;
  if (!outputs.quiet) {
    std::vector<image::FileWarning> warnings1 = std::move(image1->warnings);
    std::vector<image::FileWarning> warnings2 = std::move(image2->warnings);
    WriteReport(compare::Comparison{block1, block2, mode, std::move(*image1), std::move(*image2), std::move(report),
                                    std::move(warnings1), std::move(warnings2)},
                arguments, outputs);
  }
  return status;
}

}  // namespace duomira::cli
