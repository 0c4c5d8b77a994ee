#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "cli/text_output.h"

namespace duomira::cli {

// Exit statuses of duomira-cli, as cmp and diff have them.
inline constexpr int kExitSuccess = 0;
inline constexpr int kExitDifferent = 1;
inline constexpr int kExitFailure = 2;

// The usage text of every command.
std::string Usage();

// Runs duomira-cli with its arguments (without the program name); what main() does,
// with the output streams passed in so that tests run it in process. defaultEncoding is
// the output's encoding where --encoding does not choose one.
int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
           TextEncoding defaultEncoding = TextEncoding::kUtf8);

}  // namespace duomira::cli
