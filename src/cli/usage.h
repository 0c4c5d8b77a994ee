#pragma once

#include <ostream>
#include <string>

namespace duomira::cli {

inline constexpr const char* kUsage =
    "usage: duomira-cli convert INPUT OUTPUT --to bin|hex [--format auto|bin|hex] [--fill TEXT]\n";

// Reports a mistake in the command line with the usage text; returns the failure status.
int UsageError(std::ostream& err, const std::string& problem);

}  // namespace duomira::cli
