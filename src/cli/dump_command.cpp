#include "cli/dump_command.h"

#include "cli/form_option_parsing.h"
#include "cli/stream_message_sink.h"
#include "image/hex_dump_writer.h"

namespace duomira::cli {
namespace {

int RunDump(const Command& self, const Arguments& arguments, Outputs& outputs) {
  std::string problem;
  if (arguments.positionals.size() != 1) return UsageError(outputs.err, "dump needs FILE", self.usage);
  const auto block = ParseFileBlock(arguments, image::kFile1Label, arguments.positionals[0], "", problem);
  if (!block) return UsageError(outputs.err, problem, self.usage);
  std::optional<image::AddressRange> range;
  if (arguments.Has("range")) {
    range = ParseRangeOption(arguments, "range", problem);
    if (!range) return UsageError(outputs.err, problem, self.usage);
  }

  StreamMessageSink sink(outputs.err);
  const std::optional<image::LoadedImage> image = image::LoadImageFile(*block, sink);
  if (!image) return kExitFailure;
  ShowWarnings(image->warnings, outputs.err);
  image::WriteHexDump(*image, outputs.out, range);
  outputs.out.Flush();
  return kExitSuccess;
}

}  // namespace

const Command kDumpCommand{
    "dump",
    "duomira-cli dump FILE [--range FIRST..LAST|FIRST+LENGTH] [--format auto|" + FormatNames(false) +
        "] [--fill TEXT] [--base ADDR] " + ReadOptionsUsage("") + " [--strict] [--lenient] [--encoding utf-8|gbk]",
    [] {
      std::set<std::string> options{"range", "format", "fill", "base"};
      options.merge(ReadOptionNames(""));
      return options;
    }(),
    {"strict", "lenient"},
    RunDump,
};

}  // namespace duomira::cli
