#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "cli/arguments.h"
#include "cli/option.h"
#include "cli/text_output.h"

namespace duomira::cli {

// Where a command writes: stdout and stderr in the chosen encoding, and whether the user
// asked for quiet (no report, no hints: only the exit status and the errors).
struct Outputs {
  TextOutput& out;
  TextOutput& err;
  bool quiet = false;
};

// A positional argument of a command.
struct Operand {
  std::string name;                   // as the usage shows it: "FILE1"
  ValueKind kind = ValueKind::kFile;  // kFile, or kChoice for the name of a command
  bool optional = false;
  bool repeated = false;  // the last operand may be given any number of times (at least once)
};

struct Command;

using CommandRun = int (*)(const Command& self, const Arguments& arguments, Outputs& outputs);

// One command of duomira-cli, the one place that says all about it: the help, the manual
// page, the completion and the parser all come from its entry in the command table.
struct Command {
  std::string name = {};         // "checksum verify" for a subcommand
  std::string summary = {};      // one line for the list of commands
  std::string description = {};  // paragraphs (separated by an empty line) for its help
  std::vector<Operand> operands = {};
  std::vector<Option> options = {};  // the command's own, then the ones every command of work takes
  CommandRun run = nullptr;

  const Option* FindOption(std::string_view name) const;
  const Option* FindShortOption(char name) const;
};

}  // namespace duomira::cli
