#include "cli/convert_command.h"

#include "cli/stream_message_sink.h"
#include "operations/save_image.h"

namespace duomira::cli {
namespace {

// The base text that asks a BIN output to start at the image's lowest address.
constexpr const char* kLowest = "lowest";

int RunConvert(const Command& self, const Arguments& arguments, Outputs& outputs) {
  std::string problem;
  if (arguments.positionals.size() != 2) return UsageError(outputs.err, "convert needs INPUT and OUTPUT", self.usage);
  if (arguments.options.count("to") == 0) return UsageError(outputs.err, "convert needs --to " + FormatNames(true), self.usage);
  const auto target = ParseTarget(arguments, problem);
  auto block = ParseFileBlock(arguments, image::kFile1Label, arguments.positionals[0], "", problem);
  if (!target || !block) return UsageError(outputs.err, problem, self.usage);

  // --base is the address of a BIN file's first byte, for a BIN input and a BIN output
  // alike; "lowest" only says where an output starts, an input then sits at the default.
  const operations::BinStart start{block->baseText, block->baseText == kLowest};
  if (start.fromLowest) block->baseText = std::string(image::kDefaultBase);
  StreamMessageSink sink(outputs.err);
  const std::optional<image::LoadedImage> image = image::LoadImageFile(*block, sink);
  if (!image) return kExitFailure;
  ShowWarnings(image->warnings, outputs.err);
  std::uint32_t binBase = 0;
  if (*target == image::FileFormat::kBin) {
    const std::optional<std::uint32_t> base = operations::ChooseBinBase(*image, block->label, start, sink);
    if (!base) return kExitFailure;
    binBase = *base;
  }
  operations::SaveImage(*image, arguments.positionals[1], *target, binBase);
  return kExitSuccess;
}

}  // namespace

const Command kConvertCommand{
    "convert",
    "duomira-cli convert INPUT OUTPUT --to " + FormatNames(true) + " [--format auto|" + FormatNames(false) +
        "] [--fill TEXT] [--base ADDR|lowest] [--strict] [--encoding utf-8|gbk]",
    {"to", "format", "fill", "base"},
    {"strict"},
    RunConvert,
};

}  // namespace duomira::cli
