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
  const Command* command = FindCommand(arguments.operands[0]);
  if (command == nullptr) return UsageError(outputs.err, {"unknown command '" + arguments.operands[0] + "'"}, self);
  outputs.out.Write(CommandHelp(*command));
  return kExitSuccess;
}

}  // namespace duomira::cli
