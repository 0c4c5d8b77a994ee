#include "cli/convert_command.h"

#include "cli/cli.h"
#include "cli/inputs.h"
#include "cli/option_checks.h"
#include "cli/stream_message_sink.h"
#include "image/format_table.h"
#include "image/hex_number.h"
#include "operations/save_image.h"

namespace duomira::cli {
namespace {

// The base text that asks a BIN output to start at the image's lowest address.
constexpr const char* kLowest = "lowest";

// A BIN output with more fill than this before the image's first byte was most likely
// meant to start at that byte.
constexpr std::uint64_t kFillBeforeHint = 1 << 20;

// The format to write: the one --to names, else the one the output's extension names,
// else BIN. nullopt, with the problem, where the extension names a format that is only read.
std::optional<image::FileFormat> OutputFormat(const Arguments& arguments, UsageProblem& problem) {
  if (arguments.Has("to")) return FormatNamed(arguments.Value("to"))->format;
  const std::string& output = arguments.operands[1];
  const image::FormatEntry* named = image::FormatByExtension(output);
  if (named == nullptr) return image::FileFormat::kBin;
  if (named->write == nullptr) {
    problem = {output + ": duomira-cli does not write " + std::string(named->caption) + "; choose the form with --to"};
    return std::nullopt;
  }
  return named->format;
}

// What the user may not have meant: an extension that names another format than the one
// written, a BIN output that starts with a long stretch of fill.
void HintAtOutput(const Arguments& arguments, const image::FirmwareImage& image, image::FileFormat written, std::uint32_t binBase,
                  Outputs& outputs) {
  const std::string& output = arguments.operands[1];
  const image::FormatEntry* named = image::FormatByExtension(output);
  if (named != nullptr && named->format != written) {
    Hint(outputs, output + ": written as " + FormatCaption(written) + ", though its extension names " +
                      std::string(named->caption) + "; reading it back needs --format " +
                      std::string(image::FormatOf(written).name));
  }
  const std::optional<image::AddressRange> range = image.range();
  if (written == image::FileFormat::kBin && range && range->first - std::uint64_t{binBase} > kFillBeforeHint) {
    Hint(outputs, output + ": starts with " + std::to_string(range->first - binBase) +
                      " bytes of fill before the image's lowest address " + image::FormatAddress(range->first) +
                      "; use --base lowest");
  }
}

}  // namespace

int RunConvert(const Command& self, const Arguments& arguments, Outputs& outputs) {
  UsageProblem problem;
  const std::optional<image::FileFormat> target = OutputFormat(arguments, problem);
  if (!target) return UsageError(outputs.err, problem, self);
  image::FileBlock block = InputBlock(arguments, 0, "");
  // --base is the address of a BIN file's first byte, for a BIN input and a BIN output
  // alike; "lowest" only says where an output starts, an input then sits at the default.
  const operations::BinStart start{block.baseText, block.baseText == kLowest};
  if (start.fromLowest) block.baseText = std::string(image::kDefaultBase);

  StreamMessageSink sink(outputs.err);
  const std::optional<image::LoadedImage> image = LoadInput(block, sink);
  if (!image) return kExitFailure;
  ShowWarnings(image->warnings, outputs.err);
  const Situation situation{{{"INPUT", image->format()}}, *target};
  std::optional<std::string> inapplicable = FindInapplicableOption(self, arguments, situation);
  if (!inapplicable && start.fromLowest && *target != image::FileFormat::kBin) {
    inapplicable = "--base lowest applies to a BIN output; the output is " + FormatCaption(*target);
  }
  if (inapplicable) return UsageError(outputs.err, {*inapplicable, {}, false}, self);
  if (const std::optional<std::string> hint = InputFormatHint(block, *image, "format")) Hint(outputs, *hint);

  std::uint32_t binBase = 0;
  if (*target == image::FileFormat::kBin) {
    const std::optional<std::uint32_t> base = operations::ChooseBinBase(*image, block.label, start, sink);
    if (!base) return kExitFailure;
    binBase = *base;
  }
  HintAtOutput(arguments, *image, *target, binBase, outputs);
  outputs.err.Flush();
  operations::SaveImage(*image, arguments.operands[1], *target, binBase);
  return kExitSuccess;
}

}  // namespace duomira::cli
