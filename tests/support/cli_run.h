#pragma once

#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli.h"

namespace duomira::test {

// One in-process run of duomira-cli.
struct CliRun {
  int status;
  std::string out;
  std::string err;
};

// Arguments put together from parts, in order.
inline std::vector<std::string> Concat(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

inline CliRun RunCliWith(const std::vector<std::string>& args, cli::TextEncoding defaultEncoding = cli::TextEncoding::kUtf8) {
  std::ostringstream out;
  std::ostringstream err;
  const int status = cli::RunCli(args, out, err, defaultEncoding);
  return {status, out.str(), err.str()};
}

}  // namespace duomira::test
