#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace duomira::cli {

// Exit statuses of duomira-cli, as cmp and diff have them.
inline constexpr int kExitSuccess = 0;
inline constexpr int kExitDifferent = 1;
inline constexpr int kExitFailure = 2;

// The usage text of every command.
std::string Usage();

// Runs duomira-cli with its arguments (without the program name); what main() does,
// with the output streams passed in so that tests run it in process.
int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace duomira::cli
