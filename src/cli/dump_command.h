#pragma once

#include "cli/command.h"

namespace duomira::cli {

// dump FILE: loads FILE as file block "文件1" and prints its bytes as a hex dump, 16 a row,
// the addresses of --range only; the rows without a defined address between two with one
// are folded into one line.
int RunDump(const Command& self, const Arguments& arguments, Outputs& outputs);

}  // namespace duomira::cli
