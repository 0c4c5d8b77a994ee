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
std::optional<std::string> AppliesToRecordsInputWrittenAsBin(const Option& option, const Situation& situation);
std::optional<std::string> AppliesToBinInputOrOutput(const Option& option, const Situation& situation);
std::optional<std::string> AppliesWhereKindsDiffer(const Option& option, const Situation& situation);
std::optional<std::string> AppliesToTextOutput(const Option& option, const Situation& situation);
std::optional<std::string> AppliesToHexOutput(const Option& option, const Situation& situation);
std::optional<std::string> AppliesToSrecOutput(const Option& option, const Situation& situation);
std::optional<std::string> AppliesToBinOutput(const Option& option, const Situation& situation);

// The first option given that does not apply to what the command found, as a message that
// names it and says why: "--base2 applies to a BIN input; FILE2 is HEX". nullopt when all
// apply.
std::optional<std::string> FindInapplicableOption(const Command& command, const Arguments& arguments, const Situation& situation);

// How messages name a format: its caption in the format table ("HEX", "S-Record").
std::string FormatCaption(image::FileFormat format);

}  // namespace duomira::cli
