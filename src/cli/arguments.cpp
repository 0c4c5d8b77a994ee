/*
 * Turns a command's argument words into Arguments. ParseArguments walks the words once: a word
 * that is not an option joins the operand list, and each option, named through Identify and with
 * its value checked by CheckValue, goes either to the whole command's GivenOptions or, when it is
 * per-operand, to the GivenOptions of the last operand given so far. Only after the walk does it
 * check the operand count and the values one option needs of another, and it skips both when help
 * was asked for. GivenOptions keeps each value both by name and in command-line order, and a value
 * not given falls back to the command's default.
 */
#include "cli/arguments.h"

#include <algorithm>

#include "cli/command.h"
#include "cli/command_table.h"
#include "cli/option_values.h"
#include "image/block_messages.h"

namespace duomira::cli {

// The last value given is the one returned, which only differs from the first for a repeatable
// option. A name that was not given and is not an option of the command gives an empty string.
std::string GivenOptions::Value(std::string_view name) const {
  const auto found = given_.find(name);
  if (found != given_.end()) return found->second.back();
  const Option* option = command_->FindOption(name);
  return option != nullptr ? option->defaultValue : std::string();
}

// Unlike Value, this has no default: an option not given gives an empty list, so a caller can tell
// "not given" from "given as the default".
std::vector<std::string> GivenOptions::Values(std::string_view name) const {
  const auto found = given_.find(name);
  return found != given_.end() ? found->second : std::vector<std::string>();
}

// An operand that no per-operand option followed, or a k past the operands, gets none_, which
// holds no values, so its Value calls fall back to the command's defaults.
const GivenOptions& Arguments::OfOperand(std::size_t k) const { return k < perOperand_.size() ? perOperand_[k] : none_; }

// Pads perOperand_ with empty entries so that its index matches operands. For example, with three
// operands and options given after only the first and the third, the second gets an empty entry
// when the third's option arrives. It needs at least one operand, which ParseArguments makes sure
// of before it calls this.
GivenOptions& Arguments::OfLastOperand() {
  while (perOperand_.size() < operands.size()) perOperand_.emplace_back(*command_);
  return perOperand_.back();
}

// Operand 1, the second input, gets the file-2 label. Every other operand gets the file-1 label,
// including -1, which is used for options of no single input.
std::string_view BlockLabel(const Option& option) { return option.operand == 1 ? image::kFile2Label : image::kFile1Label; }

namespace {

// The option a word names, with the value it carries after "=" (long options only).
struct Named {
  const Option* option = nullptr;
  std::string spelled;  // as the user wrote the name: "--fill1", "-q"
  std::optional<std::string> inlineValue;
};

// A word starting with "--" is split at its first '=', and the name after the dashes is looked up.
// Any other word is a short option only when it is exactly two characters long, so "-qx" is
// unknown. The problem shows the name as typed without its value: "--flil=00" gives "unknown
// option --flil".
std::variant<Named, UsageProblem> Identify(const Command& command, const std::string& arg) {
  Named named;
  if (arg.starts_with("--")) {
    const std::size_t equals = arg.find('=');
    named.spelled = arg.substr(0, equals);
    // "--name=" gives an empty inline value, while a bare "--name" gives none and takes the next
    // word as its value.
    if (equals != std::string::npos) named.inlineValue = arg.substr(equals + 1);
    named.option = command.FindOption(std::string_view(named.spelled).substr(2));
  } else {
    named.spelled = arg;
    if (arg.size() == 2) named.option = command.FindShortOption(arg[1]);
  }
  if (named.option == nullptr) return UsageProblem{"unknown option " + named.spelled};
  return named;
}

// The value as the parser hands it on, or the problem with it.
std::variant<std::string, UsageProblem> CheckValue(const Option& option, const std::string& value) {
  // An accepted value is passed on in the form AcceptedValue returns, which may differ from what
  // was typed.
  std::optional<std::string> accepted = AcceptedValue(option, value);
  if (accepted) return std::move(*accepted);
  const std::string rule = ValueRule(option);
  // An option with a block message of its own reports in that block's words, labelled by
  // BlockLabel, with the typed value and the rule as the detail line. showUsage is false and
  // blockMessage is true, so the message is printed without the program prefix and without the
  // usage.
  if (option.badValueMessage != nullptr) {
    return UsageProblem{option.badValueMessage(BlockLabel(option)), "--" + option.name + " '" + value + "': " + rule, false,
                        true};
  }
  return UsageProblem{"invalid value '" + value + "' for --" + option.name + ": " + rule};
}

std::optional<UsageProblem> CheckOperandCount(const Command& command, std::size_t count) {
  // Counts only the operands that are not optional. The names listed are the first `required`
  // operands: compare given one file reports "compare needs FILE1 and FILE2".
  const std::size_t required = static_cast<std::size_t>(
      std::count_if(command.operands.begin(), command.operands.end(), [](const Operand& operand) { return !operand.optional; }));
  if (count < required) {
    std::string names;
    for (std::size_t k = 0; k < required; ++k) names += (k == 0 ? "" : " and ") + command.operands[k].name;
    return UsageProblem{command.name + " needs " + names};
  }
  return std::nullopt;
}

// An option that only means something beside a value of another: --max-lines beside
// --report lines or csv.
std::optional<UsageProblem> CheckNeededValues(const Command& command, const Arguments& arguments) {
  for (const Option& option : command.options) {
    // Options with no needed option, or not given, are skipped. Because Value falls back to
    // defaults, --max-lines with no --report meets the default "lines", while --max-lines with
    // --report summary is refused. Only the first problem found is returned.
    if (option.neededOption.empty() || !arguments.Has(option.name)) continue;
    const std::string other = arguments.Value(option.neededOption);
    if (std::find(option.neededValues.begin(), option.neededValues.end(), other) != option.neededValues.end()) continue;
    return UsageProblem{"--" + option.name + " needs --" + option.neededOption + " " + ListOfNames(option.neededValues)};
  }
  return std::nullopt;
}

}  // namespace

std::variant<Arguments, UsageProblem> ParseArguments(const Command& command, const std::vector<std::string>& args) {
  Arguments parsed(command);
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // A word is an operand when it comes after "--", when it is shorter than two characters (so
    // "-" alone counts), or when it does not start with '-'.
    if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
      const bool repeated = !command.operands.empty() && command.operands.back().repeated;
      // Once every operand slot is filled, a further word is refused unless the last operand
      // repeats, as merge's inputs do.
      if (parsed.operands.size() == command.operands.size() && !repeated) {
        return UsageProblem{"unexpected argument '" + arg + "'"};
      }
      parsed.operands.push_back(arg);
      continue;
    }
    // Only the first "--" ends the options, since every later word, "--" included, takes the
    // operand branch above.
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    auto identified = Identify(command, arg);
    if (auto* problem = std::get_if<UsageProblem>(&identified)) return std::move(*problem);
    const Named& named = std::get<Named>(identified);
    const Option& option = *named.option;
    // A per-operand option needs an operand before it to belong to, and OfLastOperand needs one to
    // exist.
    if (option.perOperand && parsed.operands.empty()) {
      return UsageProblem{"option --" + option.name + " applies to the input it follows; give it after one"};
    }
    GivenOptions& target = option.perOperand ? parsed.OfLastOperand() : static_cast<GivenOptions&>(parsed);
    // "Given twice" is judged within the target, so merge accepts --format once after each input
    // but not twice after the same one.
    if (!option.repeatable && target.Has(option.name)) {
      return UsageProblem{"option --" + option.name + " given twice" +
                          (option.perOperand ? " for " + parsed.operands.back() : std::string())};
    }
    if (!option.TakesValue()) {
      if (named.inlineValue) return UsageProblem{"option --" + option.name + " takes no value"};
      // A flag is stored with an empty value so that Has sees it.
      target.Add(option.name, "");
      continue;
    }
    std::string value;
    if (named.inlineValue) {
      value = *named.inlineValue;
    } else if (i + 1 < args.size()) {
      value = args[++i];  // a value may start with "-" or be empty
    } else {
      return UsageProblem{"option --" + option.name + " needs a value"};
    }
    auto checked = CheckValue(option, value);
    if (auto* problem = std::get_if<UsageProblem>(&checked)) return std::move(*problem);
    target.Add(option.name, std::move(std::get<std::string>(checked)));
  }
  // Asked for help, the user learns what else the command needs from it.
  if (parsed.Has(kHelpOption)) return parsed;
  // The operand count is checked before the needed values, so a missing FILE is reported first.
  if (auto problem = CheckOperandCount(command, parsed.operands.size())) return std::move(*problem);
  if (auto problem = CheckNeededValues(command, parsed)) return std::move(*problem);
  return parsed;
}

}  // namespace duomira::cli
