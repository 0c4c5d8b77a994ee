/*
 * Builds the program's and each command's help text from the command table. Labels, descriptions,
 * choices and value sentences are each wrapped by Wrap to 80 columns. The label of each row is
 * laid over the leading blanks of its wrapped description, so both share the first line. Option
 * descriptions start at column 24, choice descriptions at column 26 plus the widest choice name
 * plus two, and command summaries at the widest command name plus five.
 */
#include "cli/help_text.h"

#include <algorithm>

#include "cli/command_table.h"
#include "cli/option_values.h"

namespace duomira::cli {
namespace {

constexpr std::size_t kWidth = 80;
constexpr std::size_t kOptionColumn = 24;  // where option descriptions start
constexpr std::size_t kChoiceIndent = kOptionColumn + 2;

bool ChoicesHaveMeanings(const Option& option) {
  return std::any_of(option.choices.begin(), option.choices.end(), [](const Choice& c) { return !c.description.empty(); });
}

std::string OperandsText(const Command& command) {
  std::string text;
  for (const Operand& operand : command.operands) text += " " + (operand.optional ? "[" + operand.name + "]" : operand.name);
  return text;
}

// The left column, and the description starting on the same line where the label leaves
// room, else on the next.
std::string LabelledParagraph(const std::string& label, const std::string& text) {
  const std::string wrapped = Wrap(text, kOptionColumn, kWidth);
  // The label overwrites the first label.size() of the 24 indent blanks and keeps at least two
  // blanks before the text: "  -q, --quiet" (13 characters) is followed by 11 blanks, while a
  // label of 23 characters leaves too little room and gets a line of its own.
  if (label.size() + 2 <= kOptionColumn) return label + wrapped.substr(label.size());
  return label + "\n" + wrapped;
}

std::string OptionHelp(const Option& option) {
  std::string help = LabelledParagraph("  " + OptionLabel(option), option.description);
  if (ChoicesHaveMeanings(option)) {
    std::size_t nameWidth = 0;
    for (const Choice& choice : option.choices) nameWidth = std::max(nameWidth, choice.name.size());
    for (const Choice& choice : option.choices) {
      const std::string label = std::string(kChoiceIndent, ' ') + choice.name;
      // Names are padded to the widest name plus two blanks, so all choice descriptions of one
      // option start in one column: for linear and segment (widest 7) that column is 26 + 7 + 2 =
      // 35.
      const std::string padded = label + std::string(nameWidth - choice.name.size() + 2, ' ');
      const std::string wrapped = Wrap(choice.description, padded.size(), kWidth);
      help += padded + wrapped.substr(padded.size());
    }
  }
  const std::string values = ValueSentences(option);
  if (!values.empty()) help += Wrap(values, kOptionColumn, kWidth);
  return help;
}

}  // namespace

std::string OptionLabel(const Option& option) {
  std::string label = option.shortName != 0 ? std::string("-") + option.shortName + ", " : "";
  label += "--" + option.name;
  if (option.TakesValue()) label += " " + option.valueName;
  return label;
}

std::string ValueSentences(const Option& option) {
  std::string text;
  // The bare list of names appears only where no choice has a description; otherwise OptionHelp
  // has already given each choice a row of its own.
  if (option.kind == ValueKind::kChoice && !ChoicesHaveMeanings(option))
    text += "One of " + ListOfNames(ChoiceNames(option)) + ".";
  std::vector<std::string> aliases;
  for (const Choice& choice : option.choices) aliases.insert(aliases.end(), choice.aliases.begin(), choice.aliases.end());
  if (!aliases.empty()) text += std::string(text.empty() ? "" : " ") + "Also known as: " + ListOfNames(aliases, ", ") + ".";
  if (!option.defaultValue.empty()) text += std::string(text.empty() ? "" : " ") + "Default: " + option.defaultValue + ".";
  if (option.perOperand) text += std::string(text.empty() ? "" : " ") + "Given after an input, for that input alone.";
  return text;
}

std::string Wrap(const std::string& text, std::size_t indent, std::size_t width) {
  std::string wrapped;
  std::size_t start = 0;
  // Each pass takes one paragraph, up to the next "\n\n" or the end of the text; an empty text
  // yields an empty result.
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find("\n\n", start), text.size());
    const std::string paragraph = text.substr(start, end - start);
    std::string line;
    std::size_t from = 0;
    while (from < paragraph.size()) {
      // Words are split at single blanks; a word longer than the room stays whole on a line of its
      // own and runs past width.
      const std::size_t blank = std::min(paragraph.find(' ', from), paragraph.size());
      const std::string word = paragraph.substr(from, blank - from);
      // The line is written out when the next word and its separating blank would pass width: with
      // indent 24 and width 80, a line holds at most 56 characters.
      if (!line.empty() && indent + line.size() + 1 + word.size() > width) {
        wrapped += std::string(indent, ' ') + line + "\n";
        line.clear();
      }
      line += (line.empty() ? "" : " ") + word;
      from = blank + 1;
    }
    if (!line.empty()) wrapped += std::string(indent, ' ') + line + "\n";
    if (end == text.size()) break;
    // A blank line keeps the paragraph break, and the next pass starts past both newlines.
    wrapped += "\n";
    start = end + 2;
  }
  return wrapped;
}

std::string ShortUsage(const Command& command) {
  return "duomira-cli " + command.name + OperandsText(command) + (command.options.empty() ? "" : " [OPTION]...");
}

std::string ProgramHelp() {
  std::string help =
      "usage: duomira-cli COMMAND [ARGUMENT]... [OPTION]...\n"
      "       duomira-cli COMMAND --help\n"
      "       duomira-cli --help | --version\n\n" +
      Wrap(
          "Compares microcontroller firmware images byte by byte and converts them between file forms: Intel HEX, "
          "Motorola S-record, ELF, UF2, DfuSe, TI-TXT, Verilog memory files and raw binary (BIN); it also writes "
          "C arrays and hex dumps.",
          0, kWidth) +
      "\nCommands:\n";
  std::size_t nameWidth = 0;
  for (const Command& command : Commands()) nameWidth = std::max(nameWidth, command.name.size());
  for (const Command& command : Commands()) {
    const std::size_t column = nameWidth + 5;
    // The summary is wrapped at column nameWidth + 5, and name.size() + 2 of its leading blanks
    // are dropped so that "  " and the name take their place; the widest name is therefore
    // followed by three blanks.
    help += "  " + command.name + Wrap(command.summary, column, kWidth).substr(command.name.size() + 2);
  }
  return help + "\n" + Wrap(std::string(kNumbersSentence) + " " + kNamesSentence, 0, kWidth) + "\n" +
         Wrap(
             "Exit status: 0 when nothing differs or the command succeeded, 1 when compare finds a difference, 2 on "
             "any error.",
             0, kWidth) +
         "\n" + Wrap("duomira-cli COMMAND --help describes a command and its options; man duomira-cli tells more.", 0, kWidth);
}

std::string CommandHelp(const Command& command) {
  std::string help = "usage: " + ShortUsage(command) + "\n\n" + Wrap(command.description, 0, kWidth);
  if (!command.options.empty()) {
    help += "\nOptions:\n";
    for (const Option& option : command.options) help += OptionHelp(option);
    // The sentence on how numbers and names are typed is added only where at least one option
    // takes a value.
    if (std::any_of(command.options.begin(), command.options.end(), [](const Option& o) { return o.TakesValue(); })) {
      help += "\n" + Wrap(std::string(kNumbersSentence) + " " + kNamesSentence, 0, kWidth);
    }
  }
  return help;
}

}  // namespace duomira::cli
