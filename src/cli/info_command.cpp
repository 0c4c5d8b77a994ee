#include "cli/info_command.h"

#include "cli/cli.h"
#include "cli/inputs.h"
#include "cli/option_checks.h"
#include "cli/stream_message_sink.h"
#include "image/image_facts.h"

namespace duomira::cli {

int RunInfo(const Command& self, const Arguments& arguments, Outputs& outputs) {
  const image::FileBlock block = InputBlock(arguments, 0, "");
  StreamMessageSink sink(outputs.err);
  const std::optional<image::LoadedImage> image = LoadInput(block, sink);
  if (!image) return kExitFailure;
  ShowWarnings(image->warnings, outputs.err);
  const Situation situation{{{"FILE", image->format()}}, std::nullopt};
  if (const std::optional<std::string> problem = FindInapplicableOption(self, arguments, situation)) {
    return UsageError(outputs.err, {*problem, {}, false}, self);
  }
  if (const std::optional<std::string> hint = InputFormatHint(block, *image, "format")) Hint(outputs, *hint);
  if (outputs.quiet) return kExitSuccess;
  if (arguments.Value("report") == "json") {
    image::WriteImageJson(block, *image, outputs.out);
  } else {
    image::WriteImageFacts("", block.fileName, *image, outputs.out);
    image::WriteImageRuns(*image, outputs.out);
  }
  outputs.out.Flush();
  return kExitSuccess;
}

}  // namespace duomira::cli
