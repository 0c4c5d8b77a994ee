#pragma once

#include "cli/command.h"

namespace duomira::cli {

// convert INPUT OUTPUT --to bin|hex: loads INPUT as file block "文件1" and writes it as
// BIN from address 0 or as HEX.
extern const Command kConvertCommand;

}  // namespace duomira::cli
