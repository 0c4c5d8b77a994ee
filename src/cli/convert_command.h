#pragma once

#include "cli/command.h"

namespace duomira::cli {

// convert INPUT OUTPUT --to FORMAT: loads INPUT as file block "文件1" and writes it in a
// format the format table can write (BIN from address 0 or from --base, HEX, S-record).
extern const Command kConvertCommand;

}  // namespace duomira::cli
