#include "cli/help_command.h"

#include "cli/cli.h"
#include "cli/command_table.h"
#include "cli/help_text.h"

namespace duomira::cli {

int RunHelp(const Command& self, const Arguments& arguments, Outputs& outputs) {
  if (arguments.operands.empty()) {
    outputs.out.Write(ProgramHelp());
    return kExitSuccess;
  }
  // A subcommand is asked for with its command's word before its own: help checksum verify.
  std::string name = arguments.operands[0];
  if (arguments.operands.size() > 1) name += " " + arguments.operands[1];
  const Command* command = FindCommand(name);
  if (command == nullptr) return UsageError(outputs.err, {"unknown command '" + name + "'"}, self);
  outputs.out.Write(CommandHelp(*command));
  return kExitSuccess;
}

}  // namespace duomira::cli
