/*
 * Checks the help and man-page texts built from the command table. Compare's help must describe
 * each option with its choices and default, and the program's help must list each command. help
 * must take subcommand words, and every line must fit 80 columns. It also checks how Wrap and the
 * roff escaping behave. Matches are made on Unwrapped text, so a change in wrapping width does not
 * break them.
 */
#include "cli/help_text.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "cli/cli.h"
#include "cli/command_table.h"
#include "cli/man_page.h"
#include "support/cli_run.h"

namespace duomira::cli {
namespace {

// The help as one line of words, so that a description is found whatever the wrapping.
std::string Unwrapped(const std::string& text) {
  // Reading with >> skips each run of whitespace, so "a\n  b" becomes "a b"; an empty or all-blank
  // text gives "".
  std::istringstream words(text);
  std::string joined;
  for (std::string word; words >> word;) joined += (joined.empty() ? "" : " ") + word;
  return joined;
}

TEST(HelpTest, CompareHelpDescribesEveryOptionWithItsValuesAndDefault) {
  const test::CliRun run = test::RunCliWith({"compare", "--help"});
  EXPECT_EQ(run.status, kExitSuccess);
  EXPECT_EQ(run.err, "");
  // rfind from position 0 can match only at the start, so this checks that the usage line opens
  // the help.
  EXPECT_EQ(run.out.rfind("usage: duomira-cli compare FILE1 FILE2 [OPTION]...\n", 0), 0u);
  const std::string help = Unwrapped(run.out);
  const Command& compare = *FindCommand("compare");
  // Guards against a table that lost its options, which would let the loop below pass on nothing.
  ASSERT_GT(compare.options.size(), 10u);
  for (const Option& option : compare.options) {
    EXPECT_NE(help.find(OptionLabel(option) + " " + Unwrapped(option.description)), std::string::npos) << option.name;
    for (const Choice& choice : option.choices) {
      // A choice without a description is looked for by its name alone.
      const std::string named = choice.description.empty() ? choice.name : choice.name + " " + Unwrapped(choice.description);
      EXPECT_NE(help.find(named), std::string::npos) << option.name << " " << choice.name;
    }
    if (!option.defaultValue.empty()) {
      EXPECT_NE(help.find(OptionLabel(option)), std::string::npos);
      EXPECT_NE(help.find("Default: " + option.defaultValue + "."), std::string::npos) << option.name;
    }
  }
  EXPECT_NE(help.find(Unwrapped(kNumbersSentence)), std::string::npos);
}

TEST(HelpTest, TheProgramsHelpListsEveryCommand) {
  for (const char* asked : {"--help", "-h", "help"}) {
    const test::CliRun run = test::RunCliWith({asked});
    EXPECT_EQ(run.status, kExitSuccess);
    EXPECT_EQ(run.out, ProgramHelp());
    for (const Command& command : Commands()) {
      EXPECT_NE(run.out.find("  " + command.name + " "), std::string::npos) << command.name;
      EXPECT_NE(Unwrapped(run.out).find(command.name + " " + command.summary), std::string::npos) << command.name;
    }
  }
}

TEST(HelpTest, HelpTakesACommandOrASubcommand) {
  for (const Command& command : Commands()) {
    std::vector<std::string> args = {"help"};
    // Splits a name such as "a b" into the arguments "a" and "b"; on the last piece space is npos,
    // so substr runs to the end of the name.
    for (std::size_t at = 0, space = 0; space != std::string::npos; at = space + 1) {
      space = command.name.find(' ', at);
      args.push_back(command.name.substr(at, space - at));
    }
    const test::CliRun run = test::RunCliWith(args);
    EXPECT_EQ(run.status, kExitSuccess) << command.name;
    EXPECT_EQ(run.out, CommandHelp(command)) << command.name;
  }
}

TEST(HelpTest, EveryLineFitsATerminal) {
  std::string all = ProgramHelp();
  for (const Command& command : Commands()) all += CommandHelp(command);
  std::istringstream lines(all);
  for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 80u) << line;
}

TEST(HelpTest, WrapKeepsParagraphsAndIndents) {
  // With indent 2 and width 10, "  one two" takes 9 columns, and adding " three" would pass 10, so
  // three starts a new line; the blank line between paragraphs is kept.
  EXPECT_EQ(Wrap("one two three\n\nfour", 2, 10), "  one two\n  three\n\n  four\n");
  // A word longer than the line stands on a line of its own.
  EXPECT_EQ(Wrap("a verylongword b", 0, 6), "a\nverylongword\nb\n");
}

TEST(ManPageTest, TextIsTakenLiterally) {
  // Roff escapes: each hyphen becomes \-, a leading dot gets \& so it is not read as a request,
  // and a backslash becomes \e.
  EXPECT_EQ(RoffText("--fill 0xFF"), "\\-\\-fill 0xFF");
  EXPECT_EQ(RoffText(".bin and 'x'"), "\\&.bin and 'x'");
  EXPECT_EQ(RoffText("a\\b"), "a\\eb");
}

TEST(ManPageTest, EveryPlaceholderIsFilled) {
  // A small template holding each placeholder once; ManPage must replace all of them and name
  // every option of every command.
  const std::string page = ManPage(".TH X 1 \"\" \"Duomira @VERSION@\"\n@SYNOPSIS@\n@COMMANDS@\n@OPTIONS@\n@NUMBERS@\n");
  for (const char* placeholder : {"@VERSION@", "@SYNOPSIS@", "@COMMANDS@", "@OPTIONS@", "@NUMBERS@"}) {
    EXPECT_EQ(page.find(placeholder), std::string::npos) << page;
  }
  for (const Command& command : Commands()) {
    for (const Option& option : command.options) EXPECT_NE(page.find(RoffText("--" + option.name)), std::string::npos);
  }
}

}  // namespace
}  // namespace duomira::cli
