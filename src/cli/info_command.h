#pragma once

#include "cli/command.h"

namespace duomira::cli {

// info FILE: loads FILE as file block "文件1" and prints its format, totals, checksums and
// runs, as "NAME: VALUE" lines or as JSON.
int RunInfo(const Command& self, const Arguments& arguments, Outputs& outputs);

}  // namespace duomira::cli
