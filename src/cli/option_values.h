#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cli/option.h"

namespace duomira::cli {

// The value as the parser hands it on when it is one the option takes: a choice by its own
// name (whatever alias or letter case was typed), a byte without "0x", an address or a
// count as typed. nullopt when the option does not take it.
std::optional<std::string> AcceptedValue(const Option& option, const std::string& value);

// What the option's values are, for the message on a value it does not take: "a byte is
// hexadecimal, 00 to FF, with or without 0x", "choose used, whole or filled".
std::string ValueRule(const Option& option);

// Names as a sentence lists them: "a", "a or b", "a, b or c".
std::string ListOfNames(const std::vector<std::string>& names, const std::string& lastJoin = " or ");

// The names of an option's choices, in the table's order.
std::vector<std::string> ChoiceNames(const Option& option);

}  // namespace duomira::cli
