#include "cli/convert_command.h"

#include "cli/stream_message_sink.h"
#include "image/bin_writer.h"
#include "image/hex_writer.h"
#include "image/image_loader.h"

namespace duomira::cli {
namespace {

int RunConvert(const Command& self, const Arguments& arguments, Outputs& outputs) {
  std::string problem;
  if (arguments.positionals.size() != 2) return UsageError(outputs.err, "convert needs INPUT and OUTPUT", self.usage);
  if (arguments.options.count("to") == 0) return UsageError(outputs.err, "convert needs --to bin|hex", self.usage);
  const auto target = ParseChoice(arguments, "to", {"bin", "hex"}, problem);
  const auto format = ParseFormat(arguments, "format", problem);
  if (!target || !format) return UsageError(outputs.err, problem, self.usage);

  image::TFirmwareImage image;
  StreamMessageSink sink(outputs.err);
  if (!image::LoadImageFile(image::kFile1Label, arguments.positionals[0], image, arguments.OptionOr("fill", "00"), *format,
                            sink)) {
    return kExitFailure;
  }
  const std::string& output = arguments.positionals[1];
  if (*target == 0) {
    image::SaveBinFile(image, output);
  } else {
    image::SaveHexFile(image, output);
  }
  return kExitSuccess;
}

}  // namespace

const Command kConvertCommand{
    "convert",
    "duomira-cli convert INPUT OUTPUT --to bin|hex [--format auto|bin|hex] [--fill TEXT] [--encoding utf-8|gbk]",
    {"to", "format", "fill"},
    RunConvert,
};

}  // namespace duomira::cli
