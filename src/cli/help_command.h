#pragma once

#include "cli/command.h"

namespace duomira::cli {

// help [COMMAND [SUBCOMMAND]]: the help of the command, or without one the list of commands.
int RunHelp(const Command& self, const Arguments& arguments, Outputs& outputs);

}  // namespace duomira::cli
