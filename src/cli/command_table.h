#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/command.h"

namespace duomira::cli {

// Every command of duomira-cli with its operands and options: the one place a command's
// options live. The parser, the help, the manual page and the completion all read it, so
// adding an option is adding its entry here (and using its value in the command).
std::vector<std::reference_wrapper<const Command>> Commands();

// The command of that name; a subcommand by its full name ("checksum verify").
const Command* FindCommand(std::string_view name);

// The command a command line starts with: a subcommand where the first two words name one
// ("checksum verify FILE"), else the command the first word names; `words` receives how many
// words named it. nullptr for none.
const Command* CommandOfLine(const std::vector<std::string>& args, std::size_t& words);

// A subcommand is named by its command's name, a blank and a word of its own.
inline bool IsSubcommand(const Command& command) { return command.name.find(' ') != std::string::npos; }

// The words of the subcommands of a command ("verify identify" of checksum), in the table's order.
std::vector<std::string> SubcommandWords(const Command& command);

// The options every command of work takes besides its own (--quiet, --encoding, --lang,
// --help), as the help and the manual page list them apart.
bool IsCommonOption(const Option& option);

// Options whose meaning the program itself handles before any command runs.
inline constexpr std::string_view kHelpOption = "help";
inline constexpr std::string_view kQuietOption = "quiet";
inline constexpr std::string_view kEncodingOption = "encoding";
inline constexpr std::string_view kLanguageOption = "lang";

}  // namespace duomira::cli
