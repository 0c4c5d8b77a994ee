#include "cli/cli.h"

#include "cli/command_table.h"
#include "cli/help_text.h"
#include "cli/option_values.h"
#include "platform/error_message.h"
#include "platform/gbk.h"
#include "texts/language.h"
#include "version.h"

namespace duomira::cli {
namespace {

bool IsHelp(const std::string& arg) { return arg == "--help" || arg == "-h"; }
bool IsVersion(const std::string& arg) { return arg == "--version"; }

std::string UsageText(const UsageProblem& problem, const Command* command) {
  std::string text = (problem.blockMessage ? "" : "duomira-cli: ") + problem.message + "\n";
  if (!problem.detail.empty()) text += problem.detail + "\n";
  if (!problem.showUsage) return text;
  if (command == nullptr) {
    return text + "usage: duomira-cli COMMAND [ARGUMENT]... [OPTION]...\nTry 'duomira-cli --help' for more information.\n";
  }
  return text + "usage: " + ShortUsage(*command) + "\nTry 'duomira-cli " + command->name + " --help' for more information.\n";
}

// Runs a command whose arguments parsed; whatever it throws ends it with its message and
// the detail line with the system's reason.
int RunCommand(const Command& command, const Arguments& arguments, Outputs& outputs) {
  int status = kExitFailure;
  try {
    status = command.run(command, arguments, outputs);
    outputs.out.Flush();
  } catch (...) {
    const platform::ErrorReport report = platform::ReportForCurrentException();
    outputs.err.Line(report.message);
    if (!report.detail.empty()) outputs.err.Line(report.detail);
    status = kExitFailure;
  }
  try {
    outputs.err.Flush();
  } catch (...) {
    status = kExitFailure;  // stderr itself failed: nothing is left to tell it on
  }
  return status;
}

// The value an option of the program's own (--encoding, --lang) is given, found before the
// command line is parsed, so that even a message about the command line comes in the
// encoding and the language asked for. nullopt where it is not given or not one it takes.
std::optional<std::string> ValueAsked(const Command& command, const std::vector<std::string>& args, std::string_view name) {
  const Option* option = command.FindOption(name);
  if (option == nullptr) return std::nullopt;
  std::optional<std::string> asked;
  const std::string spelled = "--" + option->name;
  for (std::size_t i = 1; i < args.size() && args[i] != "--"; ++i) {
    std::optional<std::string> value;
    if (args[i] == spelled && i + 1 < args.size()) value = args[i + 1];
    if (args[i].starts_with(spelled + "=")) value = args[i].substr(spelled.size() + 1);
    if (std::optional<std::string> accepted = value ? AcceptedValue(*option, *value) : std::nullopt) asked = std::move(accepted);
  }
  return asked;
}

}  // namespace

int UsageError(TextOutput& err, const UsageProblem& problem, const Command* command) {
  err.Write(UsageText(problem, command));
  return kExitFailure;
}

int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, TextEncoding defaultEncoding) {
  // Chinese, the program's first language, unless --lang chooses another below.
  texts::SetLanguage(texts::Language::kChinese);
  // Until the encoding is known only ASCII is printed, straight to the streams; a file
  // block's own message waits for it.
  if (args.empty()) {
    err << UsageText({"no command given"}, nullptr);
    return kExitFailure;
  }
  if (IsHelp(args[0])) {
    out << ProgramHelp();
    return kExitSuccess;
  }
  if (IsVersion(args[0])) {
    out << "duomira-cli " << kVersion << "\n";
    return kExitSuccess;
  }
  const Command* command = FindCommand(args[0]);
  if (command == nullptr) {
    err << UsageText({"unknown command '" + args[0] + "'"}, nullptr);
    return kExitFailure;
  }
  texts::SetLanguage(
      texts::LanguageByCode(ValueAsked(*command, args, kLanguageOption).value_or("")).value_or(texts::Language::kChinese));
  auto parsed = ParseArguments(*command, std::vector<std::string>(args.begin() + 1, args.end()));
  const Arguments* arguments = std::get_if<Arguments>(&parsed);
  if (arguments != nullptr && arguments->Has(kHelpOption)) {
    out << CommandHelp(*command);
    return kExitSuccess;
  }

  const std::optional<std::string> encoding = ValueAsked(*command, args, kEncodingOption);
  const TextEncoding chosen = !encoding ? defaultEncoding : *encoding == "gbk" ? TextEncoding::kGbk : TextEncoding::kUtf8;
  if (chosen == TextEncoding::kGbk) {
    // Where GBK cannot be had, not even the message saying so could be written in it:
    // found out before the outputs turn to GBK, the message goes out as it stands.
    try {
      platform::EnsureGbkAvailable();
    } catch (...) {
      err << platform::MessageForCurrentException() << "\n";
      return kExitFailure;
    }
  }
  TextOutput encodedOut(out, chosen);
  TextOutput encodedErr(err, chosen);
  if (arguments == nullptr) {
    try {
      UsageError(encodedErr, std::get<UsageProblem>(parsed), command);
      encodedErr.Flush();
    } catch (...) {
      // stderr itself failed: nothing is left to tell it on
    }
    return kExitFailure;
  }
  Outputs outputs{encodedOut, encodedErr, arguments->Has(kQuietOption)};
  return RunCommand(*command, *arguments, outputs);
}

}  // namespace duomira::cli
