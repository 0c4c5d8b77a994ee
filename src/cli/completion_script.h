#pragma once

#include <string>
#include <string_view>

namespace duomira::cli {

// The bash completion of duomira-cli: the template's shell code with @TABLE@ replaced by
// what each command takes, from the command table.
std::string BashCompletion(std::string_view scriptTemplate);

// The zsh completion function _duomira-cli, made from the command table alone.
std::string ZshCompletion();

// The command table in lines a test reads: "command NAME OPERAND-KIND...", then for each
// of its options "option COMMAND --NAME flag|value [CHOICE...]", where a file value shows
// as "@files".
std::string CompletionTable();

}  // namespace duomira::cli
