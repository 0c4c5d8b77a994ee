#pragma once

#include "cli/command.h"

namespace duomira::cli {

// merge INPUT... -o OUTPUT: loads each input as file block "输入N" with the options that
// follow it, merges them, reports every overlap and writes one output.
int RunMerge(const Command& self, const Arguments& arguments, Outputs& outputs);

}  // namespace duomira::cli
