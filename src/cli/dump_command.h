#pragma once

#include "cli/command.h"

namespace duomira::cli {

// dump FILE [--range RANGE]: loads FILE as file block "文件1" and prints its bytes as a hex
// dump, 16 a row, the rows without a defined address between two with one folded into one.
extern const Command kDumpCommand;

}  // namespace duomira::cli
