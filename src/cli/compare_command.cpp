#include "cli/compare_command.h"

#include "cli/stream_message_sink.h"
#include "compare/image_comparison.h"
#include "image/image_loader.h"

namespace duomira::cli {
namespace {

int RunCompare(const Command& self, const Arguments& arguments, Outputs& outputs) {
  std::string problem;
  if (arguments.positionals.size() != 2) return UsageError(outputs.err, "compare needs FILE1 and FILE2", self.usage);
  const auto format1 = ParseFormat(arguments, "format1", problem);
  const auto format2 = ParseFormat(arguments, "format2", problem);
  // The choices line up with the compare modes 0, 1 and 2.
  const auto mode = ParseChoice(arguments, "mode", {"used", "whole", "filled"}, problem);
  if (!format1 || !format2 || !mode) return UsageError(outputs.err, problem, self.usage);

  image::TFirmwareImage image1;
  image::TFirmwareImage image2;
  StreamMessageSink sink(outputs.err);
  if (!image::LoadImageFile(image::kFile1Label, arguments.positionals[0], image1, arguments.OptionOr("fill1", "00"),
                            *format1, sink) ||
      !image::LoadImageFile(image::kFile2Label, arguments.positionals[1], image2, arguments.OptionOr("fill2", "00"),
                            *format2, sink)) {
    return kExitFailure;
  }

  const compare::DifferenceReport report = compare::CompareImages(image1, image2, *mode);
  // Straight into the output block: a report may run to millions of lines.
  report.WriteBodyLines([&outputs](std::size_t maxLength) { return outputs.out.LineSpace(maxLength); },
                        [&outputs](char* behind) { outputs.out.EndLine(behind); });
  for (const std::string& line : report.RangeLines()) outputs.out.Line(line);
  outputs.out.Flush();
  return report.FoundDifferences() ? kExitDifferent : kExitSuccess;
}

}  // namespace

const Command kCompareCommand{
    "compare",
    "duomira-cli compare FILE1 FILE2 [--format1 auto|bin|hex] [--format2 auto|bin|hex] [--fill1 TEXT] [--fill2 TEXT] "
    "[--mode used|whole|filled] [--encoding utf-8|gbk]",
    {"format1", "format2", "fill1", "fill2", "mode"},
    RunCompare,
};

}  // namespace duomira::cli
