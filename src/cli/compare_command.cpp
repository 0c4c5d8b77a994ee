#include "cli/compare_command.h"

#include <algorithm>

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
#include "compare/symbols_report.h"
#include "operations/background_load.h"
#include "operations/bin_file_pair.h"
#include "operations/build_symbols.h"
#include "operations/input_block.h"
#include "platform/stream_input.h"
#include "platform/whole_file.h"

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
  const compare::BuildSymbols symbols = comparison.Symbols();
  // Straight into the output blocks: a report may run to millions of lines.
  if (form == "ranges") {
    compare::WriteRangesReport(comparison.report, outputs.out, &symbols);
  } else if (form == "symbols") {
    compare::WriteSymbolsReport(comparison, outputs.out);
  } else if (form == "summary") {
    compare::WriteSummaryReport(comparison, outputs.out);
  } else if (form == "json") {
    compare::WriteJsonReport(comparison, outputs.out, arguments.Has("with-lines"));
  } else if (form == "csv") {
    // The note on what was left out is no record: it goes to stderr.
    const std::uint64_t leftOut = compare::WriteCsvReport(comparison.report, outputs.out, maxLines, &symbols);
    if (leftOut != 0) outputs.err.Line(compare::MoreLinesNote(leftOut));
    for (const std::string& line : comparison.report.IgnoredLines()) outputs.err.Line(line);
  } else {
    compare::WriteLinesReport(comparison.report, outputs.out, maxLines, arguments.Has("with-symbols") ? &symbols : nullptr);
  }
  outputs.out.Flush();
  // The lines read their bytes from the images: a file cut short meanwhile gave zeros.
  comparison.image1.EnsureIntact();
  comparison.image2.EnsureIntact();
}

// The whole lines report is written as the comparison finds the differences, which keeps
// nothing per difference; cut short or with symbols, it is written from the report after.
bool StreamsLines(const Arguments& arguments, bool quiet) {
  return !quiet && arguments.Value("report") == "lines" && !arguments.Has("max-lines") && !arguments.Has("with-symbols");
}

// A report keeps only what its form tells: the summary (and quiet mode) nothing per
// difference, the ranges nothing per address, streamed lines nothing at all.
compare::ReportDetail DetailOf(const Arguments& arguments, bool quiet) {
  const std::string form = arguments.Value("report");
  if (quiet || form == "summary" || StreamsLines(arguments, quiet)) return compare::ReportDetail::kTotals;
  if (form == "ranges" || form == "symbols" || (form == "json" && !arguments.Has("with-lines"))) {
    return compare::ReportDetail::kRanges;
  }
  return compare::ReportDetail::kLines;
}

// The symbol file of each input: --symbols1 and --symbols2, else --symbols for both.
std::string SymbolFile(const Arguments& arguments, const std::string& suffix) {
  return arguments.Has("symbols" + suffix) ? arguments.Value("symbols" + suffix) : arguments.Value("symbols");
}

// The range texts of --ignore and of the files of --ignore-file, in their order; "-" and
// pipes are read to their end.
std::vector<std::string> IgnoredRangeTexts(const Arguments& arguments) {
  std::vector<std::string> texts = arguments.Values("ignore");
  for (const std::string& fileName : arguments.Values("ignore-file")) {
    const platform::ByteBuffer content =
        platform::IsStreamInput(fileName) ? platform::ReadStreamInput(fileName) : platform::ReadWholeFile(fileName);
    const std::vector<std::string> more =
        operations::RangeTextsOfFile({reinterpret_cast<const char*>(content.data()), content.size()});
    texts.insert(texts.end(), more.begin(), more.end());
  }
  return texts;
}

}  // namespace

int RunCompare(const Command& self, const Arguments& arguments, Outputs& outputs) {
  if (arguments.operands[0] == "-" && arguments.operands[1] == "-") {
    return UsageError(outputs.err, {"FILE1 and FILE2 cannot both be standard input"}, self);
  }
  const std::vector<std::string> ignoreFiles = arguments.Values("ignore-file");
  if (const auto fromStdin = std::count(ignoreFiles.begin(), ignoreFiles.end(), "-"); fromStdin != 0) {
    if (arguments.operands[0] == "-" || arguments.operands[1] == "-") {
      return UsageError(outputs.err, {"--ignore-file - cannot read standard input: an input file is read from it"}, self);
    }
    if (fromStdin > 1) return UsageError(outputs.err, {"--ignore-file - can read standard input only once"}, self);
  }
  // A bank-2 build is compared with a bank-1 build by moving one of them: --offset2 -0x80000.
  const operations::InputBlock input1{InputBlock(arguments, 0, "1"), RangeTextsOf(arguments, "1"), SymbolFile(arguments, "1")};
  const operations::InputBlock input2{InputBlock(arguments, 1, "2"), RangeTextsOf(arguments, "2"), SymbolFile(arguments, "2")};
  const image::FileBlock& block1 = input1.file;
  const image::FileBlock& block2 = input2.file;
  StreamMessageSink sink(outputs.err);
  // The symbols of an ELF file read from a stream (standard input, a pipe), taken as it is
  // read; each outlives the load that fills it.
  std::optional<symbols::SymbolTable> streamSymbols1;
  std::optional<symbols::SymbolTable> streamSymbols2;
  const auto loaderKeeping = [](std::optional<symbols::SymbolTable>& streamSymbols) -> operations::FileLoader {
    return [&streamSymbols](const image::FileBlock& block, platform::MessageSink& messages) {
      return LoadInputKeepingSymbols(block, messages, &streamSymbols);
    };
  };
  // Two large BIN files are read side by side as they are compared.
  const std::optional<operations::BinFilePair> binFiles = operations::BinFilePair::Open(input1, input2);
  operations::BackgroundLoad load2(input2, binFiles ? binFiles->Loader(false) : loaderKeeping(streamSymbols2));
  std::optional<image::LoadedImage> image1 =
      operations::LoadInputBlock(input1, sink, binFiles ? binFiles->Loader(true) : loaderKeeping(streamSymbols1));
  if (!image1) return kExitFailure;
  ShowWarnings(image1->warnings, outputs.err);
  std::optional<image::LoadedImage> image2 = load2.Finish(sink);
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

  operations::BuildSymbolsLoad symbols1 =
      operations::LoadBuildSymbols(block1, *image1, SymbolFile(arguments, "1"), sink, std::move(streamSymbols1));
  if (symbols1.failed) return kExitFailure;
  operations::BuildSymbolsLoad symbols2 =
      operations::LoadBuildSymbols(block2, *image2, SymbolFile(arguments, "2"), sink, std::move(streamSymbols2));
  if (symbols2.failed) return kExitFailure;
  const std::optional<image::AddressSet> ignored =
      operations::IgnoredAddresses(IgnoredRangeTexts(arguments), symbols1.table ? &*symbols1.table : nullptr,
                                   symbols2.table ? &*symbols2.table : nullptr, sink);
  if (!ignored) return kExitFailure;

  const compare::CompareMode mode = ModeNamed(arguments.Value("mode"));
  const compare::CompareSpan span{arguments.Value("span") == "union", arguments.Has("fill1"), arguments.Has("fill2"),
                                  binFiles ? binFiles->Reader(*image1, *image2) : compare::ReadBothImages()};
  const bool streamsLines = StreamsLines(arguments, outputs.quiet);
  compare::DifferenceReport report = compare::CompareImages(*image1, *image2, mode, DetailOf(arguments, outputs.quiet), *ignored,
                                                            span, streamsLines ? &outputs.out : nullptr);
  const int status = report.FoundDifferences() ? kExitDifferent : kExitSuccess;
  if (streamsLines) {
    compare::WriteLinesReportEnd(report, outputs.out);
    outputs.out.Flush();
  } else if (!outputs.quiet) {
    std::vector<image::FileWarning> warnings1 = std::move(image1->warnings);
    std::vector<image::FileWarning> warnings2 = std::move(image2->warnings);
    WriteReport(
        compare::Comparison{block1, block2, mode, std::move(*image1), std::move(*image2), std::move(report), std::move(warnings1),
                            std::move(warnings2), std::move(symbols1.table), std::move(symbols2.table)},
        arguments, outputs);
  }
  return status;
}

}  // namespace duomira::cli
