#pragma once

#include <string>
#include <vector>

#include "cli/command.h"

namespace duomira::cli {

// How numbers and names are typed, in one sentence each, for the help and the manual page.
inline constexpr const char* kNumbersSentence =
    "Addresses and byte values are hexadecimal, with or without 0x (--fill 0xFF and --fill FF alike); counts are "
    "decimal.";
inline constexpr const char* kNamesSentence =
    "Choices may be typed in any letter case; a file named - is standard input or standard output, and -- ends the "
    "options.";

// duomira-cli --help: the usage, the commands with a line each, how to learn more.
std::string ProgramHelp();

// COMMAND --help: its usage, what it does, and every option with its values and default.
std::string CommandHelp(const Command& command);

// "duomira-cli compare FILE1 FILE2 [OPTION]...": the command's usage in short.
std::string ShortUsage(const Command& command);

// What the help says of an option's values beyond its description, as sentences: the
// choices (with their aliases) where none has a meaning of its own, the default, and for
// an option of an input that it follows that input.
std::string ValueSentences(const Option& option);

// The option as the help's left column shows it: "-q, --quiet", "--fill1 XX".
std::string OptionLabel(const Option& option);

// Text broken into lines of at most `width` columns, each after `indent` blanks; blank
// lines between paragraphs ("\n\n") stay.
std::string Wrap(const std::string& text, std::size_t indent, std::size_t width);

}  // namespace duomira::cli
