#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace duomira::cli {

// Positional arguments and "--name VALUE" / "--name=VALUE" options of one command.
struct Arguments {
  std::vector<std::string> positionals;
  std::map<std::string, std::string> options;

  std::string OptionOr(const std::string& name, const std::string& fallback) const;
};

// Splits args by the option names the command knows; every option takes a value, which
// may start with "-" or be empty. Returns nullopt and sets problem on an unknown option,
// a missing value or an option given twice.
std::optional<Arguments> ParseArguments(const std::vector<std::string>& args, const std::set<std::string>& knownOptions,
                                        std::string& problem);

// The index of value in choices, or nullopt (with problem set) when it is none of them.
std::optional<int> ParseChoice(const Arguments& arguments, const std::string& option,
                               const std::vector<std::string>& choices, std::string& problem);

}  // namespace duomira::cli
