#pragma once

#include "cli/command.h"

namespace duomira::cli {

// compare FILE1 FILE2: loads both file blocks, prints the lines the comparison leaves in
// an empty pane, and exits 0 when nothing differs, 1 when something does.
extern const Command kCompareCommand;

}  // namespace duomira::cli
