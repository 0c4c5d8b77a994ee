#include <iostream>

#include "cli/cli.h"
#include "platform/file_size_limit.h"
#include "platform/program_arguments.h"
#include "platform/standard_output.h"

int main(int argc, char** argv) {
  duomira::platform::UseBinaryStandardOutput();
  duomira::platform::ReportFileSizeLimitAsWriteError();
  std::ios::sync_with_stdio(false);
  const auto encoding =
      duomira::platform::StandardOutputShowsGbk() ? duomira::cli::TextEncoding::kGbk : duomira::cli::TextEncoding::kUtf8;
  return duomira::cli::RunCli(duomira::platform::ProgramArguments(argc, argv), std::cout, std::cerr, encoding);
}
