#pragma once

#include <optional>
#include <string>

#include "cli/arguments.h"
#include "cli/command.h"
#include "cli/option.h"

namespace duomira::cli {

// When an option applies, for the command table's entries (see Applicability). Each names
// the input by its operand: "applies to a BIN input; FILE2 is HEX". A fill applies to any
// input that a range operation fills.
std::optional<std::string> AppliesToBinInput(const Option& option, const Situation& situation);
std::optional<std::string> AppliesToRecordsInput(const Option& option, const Situation& situation);
// A records input written in a form that writes the fill where the image has no byte.
std::optional<std::string> AppliesToRecordsInputWrittenWithFill(const Option& option, const Situation& situation);
std::optional<std::string> AppliesToBinInputOrOutput(const Option& option, const Situation& situation);
std::optional<std::string> AppliesWhereKindsDiffer(const Option& option, const Situation& situation);
// An output of HEX or S-records, whose record layout the layout options choose.
std::optional<std::string> AppliesToTextOutput(const Option& option, const Situation& situation);

// The options of one form (--uf2-family, --vmem-word, --c-array, --lenient, ...) apply
// where the file they are about is of that form: the option's input, that input or the
// output, the output, or any input.
enum class FormPlace { kInput, kInputOrOutput, kOutput, kAnyInput };
std::optional<std::string> AppliesToForm(image::FileFormat format, FormPlace place, const Option& option,
                                         const Situation& situation);
template <image::FileFormat kFormat, FormPlace kPlace>
std::optional<std::string> AppliesTo(const Option& option, const Situation& situation) {
  return AppliesToForm(kFormat, kPlace, option, situation);
}

// The first option given that does not apply to what the command found, as a message that
// names it and says why: "--base2 applies to a BIN input; FILE2 is HEX". nullopt when all
// apply.
std::optional<std::string> FindInapplicableOption(const Command& command, const Arguments& arguments, const Situation& situation);

// How messages name a format: its caption in the format table ("HEX", "S-Record").
std::string FormatCaption(image::FileFormat format);

}  // namespace duomira::cli
