#pragma once

#include "cli/command.h"

namespace duomira::cli {

// compare FILE1 FILE2: loads both inputs, prints the report in the form --report asks
// for, and exits 0 when nothing differs, 1 when something does.
int RunCompare(const Command& self, const Arguments& arguments, Outputs& outputs);

}  // namespace duomira::cli
