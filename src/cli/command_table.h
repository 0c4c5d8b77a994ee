#pragma once

#include <span>
#include <string_view>

#include "cli/command.h"

namespace duomira::cli {

// Every command of duomira-cli with its operands and options: the one place a command's
// options live. The parser, the help, the manual page and the completion all read it, so
// adding an option is adding its entry here (and using its value in the command).
std::span<const Command> Commands();

const Command* FindCommand(std::string_view name);

// The options every command of work takes besides its own (--quiet, --encoding, --lang,
// --help), as the help and the manual page list them apart.
bool IsCommonOption(const Option& option);

// Options whose meaning the program itself handles before any command runs.
inline constexpr std::string_view kHelpOption = "help";
inline constexpr std::string_view kQuietOption = "quiet";
inline constexpr std::string_view kEncodingOption = "encoding";
inline constexpr std::string_view kLanguageOption = "lang";

}  // namespace duomira::cli
