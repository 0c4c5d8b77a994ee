#include "cli/option_checks.h"

#include "cli/option_values.h"
#include "image/format_table.h"

namespace duomira::cli {
namespace {

using image::FileFormat;

// "HEX, S-Record, ELF, ...": the formats read that leave addresses undefined.
std::string RecordFormats() {
  std::vector<std::string> captions;
  for (const image::FormatEntry& entry : image::Formats()) {
    if (entry.readable() && image::KindOf(entry.format) == image::ImageKind::kRecords) captions.emplace_back(entry.caption);
  }
  return ListOfNames(captions);
}

// The forms whose writers put the fill where the image has no byte: BIN and a filled C
// array into its gaps, UF2 and Verilog into the rest of their blocks and words.
bool WritesFill(FileFormat format) {
  return format == FileFormat::kBin || format == FileFormat::kUf2 || format == FileFormat::kVmem || format == FileFormat::kCArray;
}

// "BIN, UF2, Verilog or C Array".
std::string FillWritingFormats() {
  std::vector<std::string> captions;
  for (const image::FormatEntry& entry : image::Formats()) {
    if (WritesFill(entry.format)) captions.emplace_back(entry.caption);
  }
  return ListOfNames(captions);
}

const Situation::Input& InputOf(const Option& option, const Situation& situation) {
  return situation.inputs.at(static_cast<std::size_t>(option.operand < 0 ? 0 : option.operand));
}

std::string IsText(const Situation::Input& input) { return std::string(input.operand) + " is " + FormatCaption(input.format); }

std::string OutputIsText(const Situation& situation) {
  return "the output is " + (situation.output ? FormatCaption(*situation.output) : std::string("none"));
}

}  // namespace

std::string FormatCaption(FileFormat format) { return std::string(image::FormatOf(format).caption); }

std::optional<std::string> AppliesToBinInput(const Option& option, const Situation& situation) {
  const Situation::Input& input = InputOf(option, situation);
  if (input.format == FileFormat::kBin) return std::nullopt;
  return "applies to a BIN input; " + IsText(input);
}

std::optional<std::string> AppliesToRecordsInput(const Option& option, const Situation& situation) {
  const Situation::Input& input = InputOf(option, situation);
  if (input.filled || image::KindOf(input.format) == image::ImageKind::kRecords) return std::nullopt;
  return "applies to a " + RecordFormats() + " input; " + IsText(input);
}

std::optional<std::string> AppliesToRecordsInputWrittenWithFill(const Option& option, const Situation& situation) {
  const Situation::Input& input = InputOf(option, situation);
  const bool records = image::KindOf(input.format) == image::ImageKind::kRecords;
  const bool filled = situation.output && WritesFill(*situation.output);
  if ((records && (filled || situation.checksumsInserted)) || input.filled) return std::nullopt;
  return "applies to a " + RecordFormats() + " input written as " + FillWritingFormats() + " or given --insert-checksum; " +
         (records ? OutputIsText(situation) : IsText(input));
}

std::optional<std::string> AppliesToBinInputOrOutput(const Option& option, const Situation& situation) {
  const Situation::Input& input = InputOf(option, situation);
  if (input.format == FileFormat::kBin || situation.output == FileFormat::kBin) return std::nullopt;
  return "applies to a BIN input or a BIN output; " + IsText(input) + " and " + OutputIsText(situation);
}

std::optional<std::string> AppliesWhereKindsDiffer(const Option&, const Situation& situation) {
  const Situation::Input& first = situation.inputs.at(0);
  const Situation::Input& second = situation.inputs.at(1);
  if (image::KindOf(first.format) != image::KindOf(second.format)) return std::nullopt;
  const std::string facts = first.format == second.format ? std::string(first.operand) + " and " + std::string(second.operand) +
                                                                " are both " + FormatCaption(first.format)
                                                          : IsText(first) + " and " + IsText(second);
  return "applies where a BIN image meets a " + RecordFormats() + " image; " + facts;
}

std::optional<std::string> AppliesToTextOutput(const Option&, const Situation& situation) {
  if (situation.output == FileFormat::kHex || situation.output == FileFormat::kSrec) return std::nullopt;
  return "applies to a HEX or S-Record output; " + OutputIsText(situation);
}

std::optional<std::string> AppliesToForm(FileFormat format, FormPlace place, const Option& option, const Situation& situation) {
  const std::string form = FormatCaption(format);
  switch (place) {
    case FormPlace::kInput: {
      const Situation::Input& input = InputOf(option, situation);
      if (input.format == format) return std::nullopt;
      return "applies to a " + form + " input; " + IsText(input);
    }
    case FormPlace::kInputOrOutput: {
      const Situation::Input& input = InputOf(option, situation);
      if (input.format == format || situation.output == format) return std::nullopt;
      return "applies to a " + form + " input or a " + form + " output; " + IsText(input) + " and " + OutputIsText(situation);
    }
    case FormPlace::kOutput:
      if (situation.output == format) return std::nullopt;
      return "applies to a " + form + " output; " + OutputIsText(situation);
    case FormPlace::kAnyInput: {
      std::vector<std::string> facts;
      for (const Situation::Input& input : situation.inputs) {
        if (input.format == format) return std::nullopt;
        facts.push_back(IsText(input));
      }
      return "applies to a " + form + " input; " + ListOfNames(facts, " and ");
    }
  }
  return std::nullopt;
}

std::optional<std::string> FindInapplicableOption(const Command& command, const Arguments& arguments,
                                                  const Situation& situation) {
  for (const Option& option : command.options) {
    if (option.applies == nullptr || !arguments.Has(option.name)) continue;
    if (std::optional<std::string> why = option.applies(option, situation)) return "--" + option.name + " " + *why;
  }
  return std::nullopt;
}

}  // namespace duomira::cli
