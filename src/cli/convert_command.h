#pragma once

#include "cli/command.h"

namespace duomira::cli {

// convert INPUT OUTPUT: loads INPUT as file block "文件1" and writes it in a format the
// format table can write, the one --to names or OUTPUT's extension.
int RunConvert(const Command& self, const Arguments& arguments, Outputs& outputs);

}  // namespace duomira::cli
