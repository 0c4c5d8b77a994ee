#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "cli/arguments.h"
#include "cli/text_output.h"

namespace duomira::cli {

struct Command;

// Exit statuses of duomira-cli, as cmp and diff have them.
inline constexpr int kExitSuccess = 0;
inline constexpr int kExitDifferent = 1;
inline constexpr int kExitFailure = 2;

// Reports a command line refused: "duomira-cli: " and the message (or a file block's own
// message as it stands), its detail line, then where the problem lies in the form of the
// command line, the command's usage (the program's without a command) and where to learn
// more. Returns kExitFailure.
int UsageError(TextOutput& err, const UsageProblem& problem, const Command* command);
inline int UsageError(TextOutput& err, const UsageProblem& problem, const Command& command) {
  return UsageError(err, problem, &command);
}

// Runs duomira-cli with its arguments (without the program name); what main() does,
// with the output streams passed in so that tests run it in process. defaultEncoding is
// the output's encoding where --encoding does not choose one.
int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
           TextEncoding defaultEncoding = TextEncoding::kUtf8);

}  // namespace duomira::cli
