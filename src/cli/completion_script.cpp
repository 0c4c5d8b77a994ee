/*
 * Builds three texts from the command table: a bash script whose @TABLE@ line is replaced by two
 * shell case functions, a zsh completion function built from _arguments calls, and a plain line
 * table. Every generator walks Commands() in the table's order. A name without a blank is a
 * top-level word; a subcommand, whose name holds a blank, is reached through SubcommandWords and
 * FindCommand on "command word". Shared helpers turn an option into the values it offers (its
 * choices, or @files) and make text fit inside single quotes and zsh brackets.
 */
#include "cli/completion_script.h"

#include <algorithm>

#include "cli/command_table.h"

namespace duomira::cli {
namespace {

// What completion offers for an option's value: its choices, "@files" for a file, or
// nothing for a number or a text no list can hold.
std::string OfferedValues(const Option& option) {
  // A file option gives "@files" even when it has choices. Any other option lists its choice
  // names, separated by blanks. An option without choices gives the empty string, which every
  // caller reads as "offer nothing".
  if (option.kind == ValueKind::kFile) return "@files";
  std::string words;
  for (const Choice& choice : option.choices) words += (words.empty() ? "" : " ") + choice.name;
  return words;
}

std::string OperandKinds(const Command& command) {
  std::string kinds;
  for (const Operand& operand : command.operands) {
    // One word per operand: a choice operand completes command names ("command"), a repeated one
    // "files", and any other "file". So two plain operands give "file file".
    const char* kind = operand.kind == ValueKind::kChoice ? "command" : operand.repeated ? "files" : "file";
    kinds += (kinds.empty() ? "" : " ") + std::string(kind);
  }
  return kinds;
}

// The words that name a command; a subcommand's word comes after its command's.
std::string CommandNames() {
  std::string names;
  for (const Command& command : Commands()) {
    // Subcommand names contain a blank and are skipped, so only top-level words are listed.
    if (!IsSubcommand(command)) names += (names.empty() ? "" : " ") + command.name;
  }
  return names;
}

std::string Joined(const std::vector<std::string>& words, const std::string& between) {
  std::string joined;
  for (const std::string& word : words) joined += (joined.empty() ? "" : between) + word;
  return joined;
}

// The shell's single-quoted form of text.
std::string ShellQuoted(const std::string& text) {
  std::string quoted = "'";
  // Each quote closes the quoted text, adds an escaped quote and reopens it: it's becomes
  // 'it'\''s'.
  for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

std::string FirstSentence(const std::string& text) {
  // The cut keeps the period. "Sets the base. Default 0." gives "Sets the base.", while text with
  // no ". " (even one ending in a lone period) stays whole.
  const std::size_t end = text.find(". ");
  return end == std::string::npos ? text : text.substr(0, end + 1);
}

// A description inside an _arguments option form, where brackets mean something.
std::string ZshDescription(const std::string& text) {
  std::string escaped;
  for (const char c : FirstSentence(text)) {
    // _arguments reads the description between [ and ], so a bracket or backslash inside it would
    // end or break that field.
    if (c == '[' || c == ']' || c == '\\') escaped += '\\';
    escaped += c;
  }
  return escaped;
}

std::string ZshOptionSpec(const Option& option) {
  const std::string longName = "--" + option.name + (option.TakesValue() ? "=" : "");
  // A "*" prefix lets zsh offer the option again after it was given. An option with a short name
  // instead gets an exclusion list, so typing one form hides both.
  std::string prefix = option.repeatable || option.perOperand ? "*" : "";
  std::string names = longName;
  if (option.shortName != 0) {
    prefix = "(-" + std::string(1, option.shortName) + " --" + option.name + ")";
    // A brace list such as {-q,--quiet} expands in the shell into two specs sharing one prefix and
    // body.
    names = "{-" + std::string(1, option.shortName) + "," + longName + "}";
  }
  std::string body = "[" + ZshDescription(option.description) + "]";
  if (option.TakesValue()) {
    const std::string values = OfferedValues(option);
    // The value action follows the value name. It is _files for a file, a parenthesised choice
    // list such as (a b), or a lone blank that offers nothing for a number or free text.
    body += ":" + option.valueName + ":" + (values == "@files" ? "_files" : values.empty() ? " " : "(" + values + ")");
  }
  // A brace list must stay outside the quotes for the shell to expand it.
  if (option.shortName != 0) return ShellQuoted(prefix) + names + ShellQuoted(body);
  return ShellQuoted(prefix + names + body);
}

// The _arguments call for a command's options and operands, each line after `indent`.
std::string ZshArguments(const Command& command, const std::string& indent) {
  // -s lets short options be stacked in one word; -S ends option completion after "--".
  std::string call = indent + "_arguments -s -S";
  for (const Option& option : command.options) call += " \\\n" + indent + "  " + ZshOptionSpec(option);
  int position = 1;
  for (const Operand& operand : command.operands) {
    const std::string action = operand.kind == ValueKind::kChoice ? "(" + CommandNames() + ")" : "_files";
    // A repeated operand takes every further word: "*:INPUT...:_files".
    const std::string place = operand.repeated ? "*" : std::to_string(position++);
    // "::" marks an optional operand; an optional second operand reads "2::NAME:_files".
    call += " \\\n" + indent + "  " + ShellQuoted(place + (operand.optional ? "::" : ":") + operand.name + ":" + action);
  }
  return call;
}

}  // namespace

std::string BashCompletion(std::string_view scriptTemplate) {
  // Top-level command names only, for the template's first word.
  std::string table = "_duomira_cli_commands=\"" + CommandNames() + "\"\n\n";
  table +=
      "# _duomira_cli_table COMMAND sets, for the command (\"checksum verify\" for a subcommand):\n"
      "# options (the long names completion offers), valued (every name of an option that takes a\n"
      "# value), repeatable, operands (what each operand is: file or command) and subcommands (the\n"
      "# words that may follow the command). Fails for no command.\n"
      "_duomira_cli_table() {\n  case $1 in\n";
  // The case is keyed on "COMMAND --OPTION", so the same option name can offer different values
  // per command.
  std::string values =
      "# _duomira_cli_values COMMAND OPTION sets values: the words the option's value may be,\n"
      "# or @files for a file name.\n_duomira_cli_values() {\n  case \"$1 $2\" in\n";
  for (const Command& command : Commands()) {
    std::string options;
    std::string valued;
    std::string repeatable;
    for (const Option& option : command.options) {
      const std::string name = "--" + option.name;
      options += (options.empty() ? "" : " ") + name;
      if (option.TakesValue()) {
        valued += (valued.empty() ? "" : " ") + name;
        // valued also carries the short form, unlike options, which lists long names only.
        if (option.shortName != 0) valued += " -" + std::string(1, option.shortName);
        const std::string offered = OfferedValues(option);
        // Only an option with something to offer gets a branch; the rest reach the default branch,
        // which empties values.
        if (!offered.empty()) values += "  \"" + command.name + " " + name + "\") values=\"" + offered + "\" ;;\n";
      }
      // An option marked either repeatable or perOperand is listed as repeatable.
      if (option.repeatable || option.perOperand) repeatable += (repeatable.empty() ? "" : " ") + name;
    }
    // One branch per command. A subcommand is matched by its full quoted name, such as "checksum
    // verify".
    table += "  \"" + command.name + "\")\n    options=\"" + options + "\"\n    valued=\"" + valued + "\"\n    repeatable=\"" +
             repeatable + "\"\n    operands=\"" + OperandKinds(command) + "\"\n    subcommands=\"" +
             Joined(SubcommandWords(command), " ") + "\"\n    ;;\n";
  }
  // The default branch returns 1 for a word that names no command.
  table += "  *) return 1 ;;\n  esac\n}\n\n";
  values += "  *) values=\"\" ;;\n  esac\n}\n";

  std::string script(scriptTemplate);
  const std::string placeholder = "@TABLE@\n";
  const std::size_t at = script.find(placeholder);
  // Only the first "@TABLE@" followed by a newline is replaced; a template without it is returned
  // as it stands.
  if (at != std::string::npos) script.replace(at, placeholder.size(), table + values);
  return script;
}

std::string ZshCompletion() {
  std::string script =
      "#compdef duomira-cli\n"
      "# zsh completion for duomira-cli, made from its command table when it was built.\n\n"
      "_duomira-cli() {\n"
      "  local -a commands\n"
      "  commands=(\n";
  for (const Command& command : Commands()) {
    // Each entry is "name:summary", the form _describe reads to show a command with its summary.
    if (!IsSubcommand(command)) script += "    " + ShellQuoted(command.name + ":" + command.summary) + "\n";
  }
  // At the second word the script completes a command, or --help and --version after a dash. Past
  // that word it drops the command word and lowers CURRENT, so the command's _arguments counts
  // positions from its own first operand.
  script +=
      "  )\n"
      "  if (( CURRENT == 2 )); then\n"
      "    if [[ $words[CURRENT] == -* ]]; then\n"
      "      compadd -- --help --version\n"
      "    else\n"
      "      _describe -t commands command commands\n"
      "    fi\n"
      "    return\n"
      "  fi\n"
      "  local command=$words[2]\n"
      "  shift words\n"
      "  (( CURRENT-- ))\n"
      "  case $command in\n";
  for (const Command& command : Commands()) {
    if (IsSubcommand(command)) continue;
    script += "  " + command.name + ")\n";
    const std::vector<std::string> subcommands = SubcommandWords(command);
    // A command without subcommands needs a single _arguments call.
    if (subcommands.empty()) {
      script += ZshArguments(command, "    ") + "\n    ;;\n";
      continue;
    }
    // A subcommand's word, once typed, is the command: the words shift past it.
    script += "    if (( CURRENT > 2 )) && [[ $words[2] == (" + Joined(subcommands, "|") +
              ") ]]; then\n      local subcommand=$words[2]\n      shift words\n      (( CURRENT-- ))\n"
              "      case $subcommand in\n";
    // Each subcommand word gets a branch holding the _arguments of the command found by its full
    // name.
    for (const std::string& word : subcommands) {
      script += "      " + word + ")\n" + ZshArguments(*FindCommand(command.name + " " + word), "        ") + "\n        ;;\n";
    }
    // Until a subcommand word is typed, the parent command's own options and operands are offered.
    script += "      esac\n    else\n" + ZshArguments(command, "      ") + "\n    fi\n    ;;\n";
  }
  return script + "  esac\n}\n\n_duomira-cli \"$@\"\n";
}

std::string CompletionTable() {
  std::string table;
  for (const Command& command : Commands()) {
    // One word for the command, as the readers of the table split lines at blanks.
    std::string name = command.name;
    std::replace(name.begin(), name.end(), ' ', '/');
    // Operand kinds are left off for a command without operands, so the line ends with its name.
    table += "command " + name + (command.operands.empty() ? "" : " " + OperandKinds(command)) + "\n";
    for (const Option& option : command.options) {
      const std::string offered = OfferedValues(option);
      // Every option line says flag or value, then the offered words when there are any: "option
      // NAME --OPT value @files" for a file option.
      table += "option " + name + " --" + option.name + (option.TakesValue() ? " value" : " flag") +
               (offered.empty() ? "" : " " + offered) + "\n";
    }
  }
  return table;
}

}  // namespace duomira::cli
