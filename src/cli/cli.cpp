#include "cli/cli.h"

#include <new>

#include "cli/convert_command.h"
#include "cli/usage.h"
#include "platform/platform_error.h"

namespace duomira::cli {

int UsageError(std::ostream& err, const std::string& problem) {
  err << "duomira-cli: " << problem << '\n' << kUsage;
  return kExitFailure;
}

namespace {

bool IsHelp(const std::string& arg) { return arg == "--help" || arg == "-h"; }

int Dispatch(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.empty()) return UsageError(err, "no command given");
  const std::vector<std::string> rest(args.begin() + 1, args.end());
  if (IsHelp(args[0]) || (rest.size() == 1 && IsHelp(rest[0]))) {
    out << kUsage;
    return kExitSuccess;
  }
  if (args[0] == "convert") return RunConvert(rest, err);
  return UsageError(err, "unknown command " + args[0]);
}

}  // namespace

int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  try {
    return Dispatch(args, out, err);
  } catch (const platform::PlatformError& error) {
    err << error.what() << '\n';
  } catch (const std::bad_alloc&) {
    err << platform::PlatformError::OutOfMemory().what() << '\n';
  }
  return kExitFailure;
}

}  // namespace duomira::cli
