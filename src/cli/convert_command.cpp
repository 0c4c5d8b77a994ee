/*
 * Runs convert in a fixed order. It picks the output format, then loads the single input with its
 * ranges and symbol file. It then checks the options against the loaded format and the target,
 * applies the requested edits, and for a BIN output chooses the base and checks gaps. The output
 * file is written last, so every usage or checking failure returns before anything is saved.
 */
#include "cli/convert_command.h"

#include "cli/cli.h"
#include "cli/form_option_parsing.h"
#include "cli/image_edit_options.h"
#include "cli/image_options.h"
#include "cli/inputs.h"
#include "cli/option_checks.h"
#include "cli/output_file.h"
#include "cli/stream_message_sink.h"
#include "image/format_table.h"
#include "operations/input_block.h"
#include "operations/save_image.h"

namespace duomira::cli {

int RunConvert(const Command& self, const Arguments& arguments, Outputs& outputs) {
  UsageProblem problem;
  const std::string& output = arguments.operands[1];
  // On failure OutputFormat leaves its reason in problem, which UsageError then reports.
  const std::optional<image::FileFormat> target = OutputFormat(arguments, output, problem);
  if (!target) return UsageError(outputs.err, problem, self);
  operations::InputBlock input{InputBlock(arguments, 0, ""), RangeTextsOf(arguments, ""), arguments.Value("symbols")};
  // The write-side options join the input's form options, because SaveImage receives that same
  // set.
  AddWriteFormOptions(arguments, input.file.options);
  input.file.options.layout = LayoutOf(arguments);
  // --base is the address of a BIN file's first byte, for a BIN input and a BIN output
  // alike; "lowest" only says where an output starts, an input then sits at the default.
  const operations::BinStart start{input.file.baseText, input.file.baseText == kLowest};
  // With "lowest" the input loads at the default base, and start.fromLowest keeps the request for
  // ChooseBinBase.
  if (start.fromLowest) input.file.baseText = std::string(image::kDefaultBase);

  StreamMessageSink sink(outputs.err);
  std::optional<image::LoadedImage> image = operations::LoadInputBlock(input, sink, LoadInput);
  if (!image) return kExitFailure;
  ShowWarnings(image->warnings, outputs.err);
  // The situation names the input's format, the target and whether checksums are inserted, so the
  // table can reject options that do not apply here.
  const Situation situation{{{"INPUT", image->format(), FillsWithInputFill(input.ranges)}}, *target, InsertsChecksums(arguments)};
  std::optional<std::string> inapplicable = FindInapplicableOption(self, arguments, situation);
  // This rule runs only when the table found nothing, so only one reason is reported.
  if (!inapplicable && start.fromLowest && *target != image::FileFormat::kBin) {
    inapplicable = "--base lowest applies to a BIN output; the output is " + FormatCaption(*target);
  }
  if (inapplicable) return UsageError(outputs.err, {*inapplicable, {}, false}, self);
  // A UF2 file for a bootloader names the family it is for: the one given, or the input's.
  if (*target == image::FileFormat::kUf2 && !input.file.options.uf2Family && !image->device().uf2Family) {
    return UsageError(outputs.err,
                      {"a UF2 output needs --uf2-family: " + input.file.fileName + " names no UF2 family", {}, false}, self);
  }
  if (const std::optional<std::string> hint = InputFormatHint(input.file, *image, "format")) Hint(outputs, *hint);
  if (!EditImageByOptions(self, arguments, *image, outputs)) return kExitFailure;

  // binBase stays 0 for a target other than BIN.
  std::uint32_t binBase = 0;
  if (*target == image::FileFormat::kBin) {
    const std::optional<std::uint32_t> base = operations::ChooseBinBase(*image, input.file.label, start, sink);
    if (!base) return kExitFailure;
    binBase = *base;
    const std::optional<std::uint64_t> maxGap = MaxGapOf(arguments);
    // One input: the gaps lie within it.
    const operations::InputAt inputAt = [](std::uint32_t) { return std::optional<std::string>(); };
    if (maxGap && !operations::CheckBinGaps(*image, binBase, *maxGap, inputAt, sink)) return kExitFailure;
  }
  if (!CheckLayout(*image, *target, input.file.options.layout, sink)) return kExitFailure;
  HintAtOutput(output, *image, *target, binBase, outputs);
  // Pending warnings and hints reach stderr before the output is written.
  outputs.err.Flush();
  operations::SaveImage(*image, output, *target, binBase, input.file.options);
  return kExitSuccess;
}

}  // namespace duomira::cli
