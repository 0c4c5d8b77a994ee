#include "cli/convert_command.h"

#include "cli/arguments.h"
#include "cli/cli.h"
#include "cli/stream_message_sink.h"
#include "cli/usage.h"
#include "image/bin_writer.h"
#include "image/hex_writer.h"
#include "image/image_loader.h"

namespace duomira::cli {

int RunConvert(const std::vector<std::string>& args, std::ostream& err) {
  std::string problem;
  const auto arguments = ParseArguments(args, {"to", "format", "fill"}, problem);
  if (!arguments) return UsageError(err, problem);
  if (arguments->positionals.size() != 2) return UsageError(err, "convert needs INPUT and OUTPUT");
  if (arguments->options.count("to") == 0) return UsageError(err, "convert needs --to bin|hex");
  const auto target = ParseChoice(*arguments, "to", {"bin", "hex"}, problem);
  // The choices line up with the loader's format indexes 0, 1 and 2.
  const auto format = ParseChoice(*arguments, "format", {"auto", "bin", "hex"}, problem);
  if (!target || !format) return UsageError(err, problem);

  const std::string& input = arguments->positionals[0];
  const std::string& output = arguments->positionals[1];
  image::TFirmwareImage image;
  StreamMessageSink sink(err);
  if (!image::LoadImageFile("文件1", input, image, arguments->OptionOr("fill", "00"), *format, sink)) {
    return kExitFailure;
  }
  if (*target == 0) {
    image::SaveBinFile(image, output);
  } else {
    image::SaveHexFile(image, output);
  }
  return kExitSuccess;
}

}  // namespace duomira::cli
