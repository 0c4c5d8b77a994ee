#include "cli/man_page.h"

#include <algorithm>

#include "cli/command_table.h"
#include "cli/help_text.h"
#include "cli/option_values.h"
#include "version.h"

namespace duomira::cli {
namespace {

// A synopsis names an option's choices where they are few and short, else its value.
constexpr std::size_t kLongestSynopsisChoices = 24;

std::string Replace(std::string text, std::string_view placeholder, const std::string& content) {
  for (std::size_t at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at + content.size())) {
    text.replace(at, placeholder.size(), content);
  }
  return text;
}

// A paragraph of the table's text, each paragraph (split at "\n\n") on its own line after
// `between` (".PP", ".IP").
std::string Paragraphs(std::string_view text, std::string_view between) {
  std::string roff;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = std::min(text.find("\n\n", start), text.size());
    roff += RoffText(text.substr(start, end - start)) + "\n";
    if (end == text.size()) return roff;
    roff += std::string(between) + "\n";
    start = end + 2;
  }
}

std::string SynopsisValue(const Option& option) {
  std::string choices;
  for (const std::string& name : ChoiceNames(option)) choices += (choices.empty() ? "" : "|") + name;
  if (option.kind == ValueKind::kChoice) return choices.size() <= kLongestSynopsisChoices ? choices : option.valueName;
  // A value beside its named ones, "ADDR|lowest", where they are few; the UF2 families are not.
  return option.valueName + (choices.empty() || choices.size() > kLongestSynopsisChoices ? "" : "|" + choices);
}

std::string Synopsis() {
  std::string roff;
  for (const Command& command : Commands()) {
    // .SY takes one word: the blank of a subcommand's name is an unbreakable one.
    std::string name = RoffText(command.name);
    for (std::size_t at = name.find(' '); at != std::string::npos; at = name.find(' ', at + 2)) name.replace(at, 1, "\\ ");
    roff += ".SY duomira\\-cli\\ " + name + "\n";
    for (const Operand& operand : command.operands) {
      roff += operand.optional ? ".RI [ " + operand.name + " ]\n" : ".I " + operand.name + "\n";
    }
    for (const Option& option : command.options) {
      roff += ".OP " + RoffText("--" + option.name) + (option.TakesValue() ? " " + RoffText(SynopsisValue(option)) : "") + "\n";
    }
    roff += ".YS\n";
  }
  return roff + ".SY duomira\\-cli\n.B \\-\\-help\n|\n.B \\-\\-version\n.YS\n";
}

std::string CommandsSection() {
  std::string roff;
  for (const Command& command : Commands()) {
    roff += ".TP\n.B " + RoffText(command.name);
    for (const Operand& operand : command.operands)
      roff += " " + RoffText(operand.optional ? "[" + operand.name + "]" : operand.name);
    roff += "\n" + Paragraphs(command.description, ".IP");
  }
  return roff;
}

std::string OptionEntry(const Option& option) {
  std::string tag = option.shortName != 0 ? "\\fB" + RoffText(std::string("-") + option.shortName) + "\\fR, " : "";
  tag += "\\fB" + RoffText("--" + option.name) + "\\fR";
  if (option.TakesValue()) tag += " \\fI" + RoffText(option.valueName) + "\\fR";
  const std::string values = ValueSentences(option);
  std::string roff = ".TP\n" + tag + "\n" + RoffText(option.description) + "\n";
  if (std::any_of(option.choices.begin(), option.choices.end(), [](const Choice& c) { return !c.description.empty(); })) {
    roff += ".RS\n";
    for (const Choice& choice : option.choices) {
      roff += ".TP\n.B " + RoffText(choice.name) + "\n" + RoffText(choice.description) + "\n";
    }
    roff += ".RE\n";
    if (!values.empty()) roff += ".IP\n";
  }
  if (!values.empty()) roff += RoffText(values) + "\n";
  return roff;
}

std::string OptionsSection() {
  std::string roff;
  for (const Command& command : Commands()) {
    if (std::none_of(command.options.begin(), command.options.end(), [](const Option& o) { return !IsCommonOption(o); }))
      continue;
    roff += ".SS \"Options of " + command.name + "\"\n";
    for (const Option& option : command.options) {
      if (!IsCommonOption(option)) roff += OptionEntry(option);
    }
  }
  roff += ".SS \"Options of every command\"\n";
  for (const Option& option : Commands().front().get().options) {
    if (IsCommonOption(option)) roff += OptionEntry(option);
  }
  return roff;
}

}  // namespace

std::string RoffText(std::string_view text) {
  std::string roff;
  if (!text.empty() && (text.front() == '.' || text.front() == '\'')) roff += "\\&";
  for (const char c : text) {
    if (c == '-') {
      roff += "\\-";
    } else if (c == '\\') {
      roff += "\\e";
    } else {
      roff += c;
    }
  }
  return roff;
}

std::string ManPage(std::string_view pageTemplate) {
  std::string page(pageTemplate);
  page = Replace(std::move(page), "@VERSION@", kVersion);
  page = Replace(std::move(page), "@SYNOPSIS@\n", Synopsis());
  page = Replace(std::move(page), "@COMMANDS@\n", CommandsSection());
  page = Replace(std::move(page), "@OPTIONS@\n", OptionsSection());
  page = Replace(std::move(page), "@NUMBERS@\n", RoffText(std::string(kNumbersSentence) + " " + kNamesSentence) + "\n");
  return page;
}

}  // namespace duomira::cli
