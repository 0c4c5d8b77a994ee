#pragma once

#include "cli/command.h"

namespace duomira::cli {

// checksum FILE [--algorithm NAME]... and checksum --list.
int RunChecksum(const Command& self, const Arguments& arguments, Outputs& outputs);
// checksum verify FILE --algorithm NAME --at ADDR: exit 0 when the stored value matches, 1
// when it does not.
int RunChecksumVerify(const Command& self, const Arguments& arguments, Outputs& outputs);
// checksum identify FILE (--at ADDR | --value V): exit 0 when an algorithm gives the value, 1
// when none does.
int RunChecksumIdentify(const Command& self, const Arguments& arguments, Outputs& outputs);

}  // namespace duomira::cli
