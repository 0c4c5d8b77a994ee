#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace duomira::cli {

// duomira-cli convert INPUT OUTPUT --to bin|hex [--format auto|bin|hex] [--fill TEXT]:
// loads INPUT as file block "文件1" and writes it as BIN from address 0 or as HEX.
int RunConvert(const std::vector<std::string>& args, std::ostream& err);

}  // namespace duomira::cli
