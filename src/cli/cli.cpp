#include "cli/cli.h"

#include "cli/command.h"
#include "cli/compare_command.h"
#include "cli/convert_command.h"
#include "cli/info_command.h"
#include "image/format_table.h"
#include "platform/error_message.h"
#include "platform/gbk.h"
#include "texts/language.h"
#include "version.h"

namespace duomira::cli {
namespace {

const Command* const kCommands[] = {&kConvertCommand, &kCompareCommand, &kInfoCommand};

bool IsHelp(const std::string& arg) { return arg == "--help" || arg == "-h"; }
bool IsVersion(const std::string& arg) { return arg == "--version"; }

const Command* FindCommand(const std::string& name) {
  for (const Command* command : kCommands) {
    if (name == command->name) return command;
  }
  return nullptr;
}

std::string UsageMessage(const std::string& problem, const std::string& usage) {
  return "duomira-cli: " + problem + "\n" + usage;
}

// Runs a command whose arguments parsed; whatever it throws ends it with a message.
int RunCommand(const Command& command, const Arguments& arguments, Outputs& outputs) {
  int status = kExitFailure;
  try {
    status = command.run(command, arguments, outputs);
    outputs.out.Flush();
  } catch (...) {
    outputs.err.Line(platform::MessageForCurrentException());
    status = kExitFailure;
  }
  try {
    outputs.err.Flush();
  } catch (...) {
    status = kExitFailure;  // stderr itself failed: nothing is left to tell it on
  }
  return status;
}

// The encoding --encoding chooses, or the fallback where it is not given.
std::optional<TextEncoding> ParseEncoding(const Arguments& arguments, TextEncoding fallback, std::string& problem) {
  if (!arguments.Has("encoding")) return fallback;
  const std::optional<int> index = ParseChoice(arguments, "encoding", {"utf-8", "gbk"}, problem);
  if (!index) return std::nullopt;
  return *index == 1 ? TextEncoding::kGbk : TextEncoding::kUtf8;
}

// The language of the messages and the text reports: Chinese unless --lang chooses another.
std::optional<texts::Language> ParseLanguage(const Arguments& arguments, std::string& problem) {
  if (!arguments.Has("lang")) return texts::Language::kChinese;
  const std::optional<int> index = ParseChoice(arguments, "lang", {"zh", "en"}, problem);
  if (!index) return std::nullopt;
  return *index == 1 ? texts::Language::kEnglish : texts::Language::kChinese;
}

}  // namespace

std::string Usage() {
  std::string usage;
  for (const Command* command : kCommands) usage += std::string(usage.empty() ? "usage: " : "       ") + command->usage + "\n";
  return usage + "       duomira-cli --help | --version\n" +
         "every command also takes --lang zh|en, the language of its messages and text reports (default zh)\n";
}

int UsageError(TextOutput& err, const std::string& problem, const std::string& usage) {
  err.Line(UsageMessage(problem, "usage: " + usage));
  return kExitFailure;
}

namespace {

// The table's formats, of those only the ones that can be written when `written`.
std::vector<const image::FormatEntry*> ListedFormats(bool written) {
  std::vector<const image::FormatEntry*> listed;
  for (const image::FormatEntry& entry : image::Formats()) {
    if (!written || entry.write != nullptr) listed.push_back(&entry);
  }
  return listed;
}

std::vector<std::string> NamesOf(const std::vector<const image::FormatEntry*>& formats) {
  std::vector<std::string> names;
  for (const image::FormatEntry* entry : formats) names.emplace_back(entry->name);
  return names;
}

}  // namespace

std::string FormatNames(bool written) {
  std::string names;
  for (const std::string& name : NamesOf(ListedFormats(written))) names += (names.empty() ? "" : "|") + name;
  return names;
}

std::optional<image::FormatChoice> ParseFormat(const Arguments& arguments, const std::string& option, std::string& problem) {
  const std::vector<const image::FormatEntry*> formats = ListedFormats(false);
  std::vector<std::string> choices = NamesOf(formats);
  choices.insert(choices.begin(), "auto");
  const std::optional<int> index = ParseChoice(arguments, option, choices, problem);
  if (!index) return std::nullopt;
  if (*index == 0) return image::FormatChoice();
  return image::FormatChoice(formats[static_cast<std::size_t>(*index) - 1]->format);
}

std::optional<image::FileFormat> ParseTarget(const Arguments& arguments, std::string& problem) {
  const std::vector<const image::FormatEntry*> formats = ListedFormats(true);
  const std::optional<int> index = ParseChoice(arguments, "to", NamesOf(formats), problem);
  if (!index) return std::nullopt;
  return formats[static_cast<std::size_t>(*index)]->format;
}

std::optional<image::FileBlock> ParseFileBlock(const Arguments& arguments, std::string_view label, const std::string& fileName,
                                               const std::string& suffix, std::string& problem) {
  const std::optional<image::FormatChoice> format = ParseFormat(arguments, "format" + suffix, problem);
  if (!format) return std::nullopt;
  return image::FileBlock{std::string(label),
                          fileName,
                          *format,
                          arguments.OptionOr("fill" + suffix, std::string(image::kDefaultFill)),
                          arguments.OptionOr("base" + suffix, std::string(image::kDefaultBase)),
                          arguments.Has("strict")};
}

void ShowWarnings(const std::vector<image::FileWarning>& warnings, TextOutput& err) {
  for (const image::FileWarning& warning : warnings) err.Line(image::DetailLine(warning.fileName, warning.warning));
}

std::optional<std::uint64_t> ParseCount(const Arguments& arguments, const std::string& option, std::string& problem) {
  const std::string text = arguments.OptionOr(option, "");
  std::uint64_t count = 0;
  const bool digits = !text.empty() && text.size() <= 18 && text.find_first_not_of("0123456789") == std::string::npos;
  if (!digits) {
    problem = "invalid value for --" + option + ": " + text;
    return std::nullopt;
  }
  for (const char c : text) count = count * 10 + static_cast<std::uint64_t>(c - '0');
  return count;
}

int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, TextEncoding defaultEncoding) {
  // Until the encoding is known only ASCII is printed, straight to the streams.
  if (args.empty()) {
    err << UsageMessage("no command given", Usage());
    return kExitFailure;
  }
  if (IsHelp(args[0])) {
    out << Usage();
    return kExitSuccess;
  }
  if (IsVersion(args[0])) {
    out << "duomira-cli " << kVersion << "\n";
    return kExitSuccess;
  }
  const Command* command = FindCommand(args[0]);
  if (command == nullptr) {
    err << UsageMessage("unknown command " + args[0], Usage());
    return kExitFailure;
  }
  const std::string usage = std::string("usage: ") + command->usage + "\n";
  const std::vector<std::string> rest(args.begin() + 1, args.end());
  if (rest.size() == 1 && IsHelp(rest[0])) {
    out << usage;
    return kExitSuccess;
  }

  std::set<std::string> options = command->options;
  options.insert("encoding");
  options.insert("lang");
  std::string problem;
  const auto arguments = ParseArguments(rest, options, command->flags, problem);
  const auto encoding = arguments ? ParseEncoding(*arguments, defaultEncoding, problem) : std::nullopt;
  const auto language = encoding ? ParseLanguage(*arguments, problem) : std::nullopt;
  if (!arguments || !encoding || !language) {
    err << UsageMessage(problem, usage);
    return kExitFailure;
  }
  texts::SetLanguage(*language);

  const TextEncoding chosen = *encoding;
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
  Outputs outputs{encodedOut, encodedErr};
  return RunCommand(*command, *arguments, outputs);
}

}  // namespace duomira::cli
