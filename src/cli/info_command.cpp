#include "cli/info_command.h"

#include "cli/cli.h"
#include "cli/inputs.h"
#include "image/image_facts.h"

namespace duomira::cli {

int RunInfo(const Command& self, const Arguments& arguments, Outputs& outputs) {
  const image::FileBlock block = InputBlock(arguments, 0, "");
  int status = kExitFailure;
  const std::optional<image::LoadedImage> image = LoadSingleInput(self, arguments, block, outputs, status);
  if (!image) return status;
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
