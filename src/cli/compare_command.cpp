#include "cli/compare_command.h"

#include "cli/stream_message_sink.h"
#include "operations/compare_blocks.h"

namespace duomira::cli {
namespace {

int RunCompare(const Command& self, const Arguments& arguments, Outputs& outputs) {
  std::string problem;
  if (arguments.positionals.size() != 2) return UsageError(outputs.err, "compare needs FILE1 and FILE2", self.usage);
  const auto format1 = ParseFormat(arguments, "format1", problem);
  const auto format2 = ParseFormat(arguments, "format2", problem);
  constexpr compare::CompareMode kModes[] = {compare::CompareMode::kUsedOnly, compare::CompareMode::kWholeSpace,
                                             compare::CompareMode::kFilledSpace};
  const auto mode = ParseChoice(arguments, "mode", {"used", "whole", "filled"}, problem);
  if (!format1 || !format2 || !mode) return UsageError(outputs.err, problem, self.usage);

  const image::FileBlock block1{std::string(image::kFile1Label), arguments.positionals[0], *format1,
                                arguments.OptionOr("fill1", std::string(image::kDefaultFill)),
                                arguments.OptionOr("base1", std::string(image::kDefaultBase))};
  const image::FileBlock block2{std::string(image::kFile2Label), arguments.positionals[1], *format2,
                                arguments.OptionOr("fill2", std::string(image::kDefaultFill)),
                                arguments.OptionOr("base2", std::string(image::kDefaultBase))};
  StreamMessageSink sink(outputs.err);
  const std::optional<compare::DifferenceReport> report = operations::CompareFileBlocks(block1, block2, kModes[*mode], sink);
  if (!report) return kExitFailure;

  // Straight into the output block: a report may run to millions of lines.
  report->WriteBodyLines([&outputs](std::size_t maxLength) { return outputs.out.LineSpace(maxLength); },
                         [&outputs](char* behind) { outputs.out.EndLine(behind); });
  for (const std::string& line : report->RangeLines()) outputs.out.Line(line);
  outputs.out.Flush();
  return report->FoundDifferences() ? kExitDifferent : kExitSuccess;
}

}  // namespace

const Command kCompareCommand{
    "compare",
    "duomira-cli compare FILE1 FILE2 [--format1 auto|" + FormatNames(false) + "] [--format2 auto|" + FormatNames(false) +
        "] [--fill1 TEXT] [--fill2 TEXT] [--base1 ADDR] [--base2 ADDR] [--mode used|whole|filled] [--encoding utf-8|gbk]",
    {"format1", "format2", "fill1", "fill2", "base1", "base2", "mode"},
    RunCompare,
};

}  // namespace duomira::cli
