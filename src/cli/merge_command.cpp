#include "cli/merge_command.h"

#include "cli/cli.h"
#include "cli/form_option_parsing.h"
#include "cli/image_edit_options.h"
#include "cli/image_options.h"
#include "cli/inputs.h"
#include "cli/option_checks.h"
#include "cli/output_file.h"
#include "cli/stream_message_sink.h"
#include "image/format_table.h"
#include "image/hex_number.h"
#include "operations/merge_files.h"
#include "operations/save_image.h"
#include "texts/core_texts.h"

namespace duomira::cli {
namespace {

transform::OverlapPolicy PolicyNamed(const std::string& name) {
  if (name == "later") return transform::OverlapPolicy::kLater;
  if (name == "earlier") return transform::OverlapPolicy::kEarlier;
  return transform::OverlapPolicy::kEqual;
}

// Input k as a file block "输入K" with the options that follow it.
operations::InputBlock MergeInput(const Arguments& arguments, std::size_t k) {
  const GivenOptions& given = arguments.OfOperand(k);
  image::FileBlock file{texts::Fill(texts::kInputLabel, {std::to_string(k + 1)}),
                        arguments.operands[k],
                        FormatChoiceNamed(given.Value("format")),
                        given.Value("fill"),
                        given.Value("base"),
                        arguments.Has("strict"),
                        ReadFormOptions(given, "")};
  return {std::move(file), RangeTextsOf(given, "")};
}

// The first option given after an input that does not apply to it, as a message that names
// the input; nullopt when all apply.
std::optional<std::string> InapplicableInputOption(const Command& self, const GivenOptions& given, const std::string& operand,
                                                   image::FileFormat format) {
  const Situation situation{{{operand, format, FillsWithInputFill(RangeTextsOf(given, ""))}}, std::nullopt};
  for (const Option& option : self.options) {
    if (!option.perOperand || option.applies == nullptr || !given.Has(option.name)) continue;
    if (std::optional<std::string> why = option.applies(option, situation)) return "--" + option.name + " " + *why;
  }
  return std::nullopt;
}

}  // namespace

int RunMerge(const Command& self, const Arguments& arguments, Outputs& outputs) {
  if (!arguments.Has("output")) return UsageError(outputs.err, {"merge needs -o OUTPUT"}, self);
  const std::string output = arguments.Value("output");
  UsageProblem problem;
  const std::optional<image::FileFormat> target = OutputFormat(arguments, output, problem);
  if (!target) return UsageError(outputs.err, problem, self);
  if (*target != image::FileFormat::kBin && *target != image::FileFormat::kHex && *target != image::FileFormat::kSrec) {
    return UsageError(outputs.err, {output + ": merge writes BIN, HEX or S-Record; choose the form with --to"}, self);
  }
  std::size_t streams = 0;
  std::vector<operations::InputBlock> inputs;
  for (std::size_t k = 0; k < arguments.operands.size(); ++k) {
    inputs.push_back(MergeInput(arguments, k));
    streams += arguments.operands[k] == "-" ? 1 : 0;
  }
  if (streams > 1) return UsageError(outputs.err, {"only one INPUT can be standard input"}, self);
  const Situation situation{{}, *target};
  if (const std::optional<std::string> inapplicable = FindInapplicableOption(self, arguments, situation)) {
    return UsageError(outputs.err, {*inapplicable, {}, false}, self);
  }
  const bool fromLowest = arguments.Value("output-base") == kLowest;
  if (fromLowest && *target != image::FileFormat::kBin) {
    return UsageError(outputs.err,
                      {"--output-base lowest applies to a BIN output; the output is " + FormatCaption(*target), {}, false}, self);
  }

  StreamMessageSink sink(outputs.err);
  // Whether an input's options apply is known once it is loaded; the merge loads them in
  // order and stops at the first that fails.
  std::size_t loaded = 0;
  std::optional<std::string> inapplicable;
  const operations::FileLoader load = [&](const image::FileBlock& block, platform::MessageSink& messages) {
    std::optional<image::LoadedImage> image = LoadInput(block, messages);
    const std::size_t k = loaded++;
    if (!image) return image;
    ShowWarnings(image->warnings, outputs.err);
    inapplicable = InapplicableInputOption(self, arguments.OfOperand(k), "INPUT " + block.fileName, image->format());
    if (inapplicable) return std::optional<image::LoadedImage>();
    if (const std::optional<std::string> hint = InputFormatHint(block, *image, "format")) Hint(outputs, *hint);
    return image;
  };
  const std::uint8_t gapFill = image::ParseFill(arguments.Value("gap-fill")).value_or(0);
  std::optional<operations::MergedFiles> merged =
      operations::MergeFiles(inputs, PolicyNamed(arguments.Value("overlap")), gapFill, sink, load);
  if (inapplicable) return UsageError(outputs.err, {*inapplicable, {}, false}, self);
  if (!merged) return kExitFailure;
  if (!outputs.quiet) {
    for (const std::string& line : merged->overlaps) outputs.err.Line(line);
  }
  const bool keepStart = !arguments.Has("start-address") || arguments.Value("start-address") == "keep";
  if (keepStart) {
    for (const std::string& line : merged->startDisagreements) outputs.err.Line(line);
  }
  // Fields go into the merged image: a checksum covers every input's bytes.
  if (!EditImageByOptions(self, arguments, merged->image, outputs)) return kExitFailure;

  std::uint32_t binBase = 0;
  if (*target == image::FileFormat::kBin) {
    const operations::BinStart start{fromLowest ? std::string(image::kDefaultBase) : arguments.Value("output-base"), fromLowest};
    const std::string label(texts::kOutputLabel);
    const std::optional<std::uint32_t> base = operations::ChooseBinBase(merged->image, label, start, sink);
    if (!base) return kExitFailure;
    binBase = *base;
    const std::optional<std::uint64_t> maxGap = MaxGapOf(arguments);
    const operations::InputAt inputAt = [&merged](std::uint32_t address) { return merged->InputAt(address); };
    if (maxGap && !operations::CheckBinGaps(merged->image, binBase, *maxGap, inputAt, sink)) {
      const std::optional<image::AddressRange> range = merged->image.range();
      if (!fromLowest && range && range->first - std::uint64_t{binBase} > *maxGap) {
        Hint(outputs, "the gap before the lowest address goes with --output-base lowest");
      }
      return kExitFailure;
    }
  }
  const image::RecordLayout layout = LayoutOf(arguments);
  if (!CheckLayout(merged->image, *target, layout, sink)) return kExitFailure;
  HintAtOutput(output, merged->image, *target, binBase, outputs);
  outputs.err.Flush();
  image::FormOptions options;
  options.layout = layout;
  operations::SaveImage(merged->image, output, *target, binBase, options);
  return kExitSuccess;
}

}  // namespace duomira::cli
