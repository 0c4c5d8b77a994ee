#include "cli/info_command.h"

#include "cli/stream_message_sink.h"
#include "image/image_facts.h"

namespace duomira::cli {
namespace {

int RunInfo(const Command& self, const Arguments& arguments, Outputs& outputs) {
  std::string problem;
  if (arguments.positionals.size() != 1) return UsageError(outputs.err, "info needs FILE", self.usage);
  const auto block = ParseFileBlock(arguments, image::kFile1Label, arguments.positionals[0], "", problem);
  const auto json = ParseChoice(arguments, "report", {"summary", "json"}, problem);
  if (!block || !json) return UsageError(outputs.err, problem, self.usage);

  StreamMessageSink sink(outputs.err);
  const std::optional<image::LoadedImage> image = image::LoadImageFile(*block, sink);
  if (!image) return kExitFailure;
  ShowWarnings(image->warnings, outputs.err);
  if (*json == 1) {
    image::WriteImageJson(*block, *image, outputs.out);
  } else {
    image::WriteImageFacts("", block->fileName, *image, outputs.out);
    image::WriteImageRuns(*image, outputs.out);
  }
  outputs.out.Flush();
  return kExitSuccess;
}

}  // namespace

const Command kInfoCommand{
    "info",
    "duomira-cli info FILE [--format auto|" + FormatNames(false) +
        "] [--fill TEXT] [--base ADDR] [--report summary|json] [--strict] [--encoding utf-8|gbk]",
    {"format", "fill", "base", "report"},
    {"strict"},
    RunInfo,
};

}  // namespace duomira::cli
