#pragma once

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

inline CliRun RunCliWith(const std::vector<std::string>& args, cli::TextEncoding defaultEncoding = cli::TextEncoding::kUtf8) {
  std::ostringstream out;
  std::ostringstream err;
  const int status = cli::RunCli(args, out, err, defaultEncoding);
  return {status, out.str(), err.str()};
}

}  // namespace duomira::test
