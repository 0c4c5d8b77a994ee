/*
 * Tests ParseArguments on commands built in place, and whole program runs through RunCliWith. A
 * successful parse gives an Arguments, read through Value, Values, Has and OfOperand. A refused
 * parse gives a UsageProblem, and its message is compared word for word. The last test shows that
 * the same compare command, spelled several ways, prints one report, and that help answers
 * wherever it is asked for.
 */
#include "cli/arguments.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "cli/cli.h"
#include "cli/command.h"
#include "cli/command_table.h"
#include "support/cli_run.h"
#include "support/hex_records.h"
#include "support/temp_dir.h"

namespace duomira::cli {
namespace {

// A command of the kinds of options later commands bring: repeatable, short with a value,
// one that needs another's value.
Command TestCommand() {
  // output also has the short form -o. ignore may repeat. overlap is a choice whose second entry
  // is also reached by the alias last, and it defaults to equal. max-gap is accepted only when
  // overlap is later. fill takes a byte, and strict takes no value.
  return {
      .name = "merge",
      .operands = {{"INPUT"}, {"MORE", ValueKind::kFile, true}},
      .options = {
          {.name = "output", .shortName = 'o', .kind = ValueKind::kFile, .valueName = "OUT"},
          {.name = "ignore", .kind = ValueKind::kText, .valueName = "RANGE", .repeatable = true},
          {.name = "overlap",
           .kind = ValueKind::kChoice,
           .valueName = "RULE",
           .choices = {{"equal"}, {"later", {"last"}}},
           .defaultValue = "equal"},
          {.name = "max-gap", .kind = ValueKind::kCount, .valueName = "N", .neededOption = "overlap", .neededValues = {"later"}},
          {.name = "fill", .kind = ValueKind::kByte, .valueName = "XX"},
          {.name = "strict"}}};
}

// On a UsageProblem the test is marked failed with its message, and std::get then throws
// std::bad_variant_access, so the test stops there.
Arguments Parsed(const Command& command, const std::vector<std::string>& args) {
  auto parsed = ParseArguments(command, args);
  if (auto* problem = std::get_if<UsageProblem>(&parsed)) ADD_FAILURE() << problem->message;
  return std::get<Arguments>(std::move(parsed));
}

TEST(ArgumentsTest, OptionsAnywhereInTheirFormsAndOperandsInOrder) {
  const Command command = TestCommand();
  // --ignore takes the next word a..b, and in.hex fills INPUT. -o takes out.hex. --overlap=LAST
  // and --ignore=sym:x carry their values after '='. After '--', the word --more is no longer an
  // option and fills the second operand.
  const Arguments arguments = Parsed(command, {"--ignore", "a..b", "in.hex", "-o", "out.hex", "--overlap=LAST", "--strict",
                                               "--ignore=sym:x", "--fill", "0xff", "--", "--more"});
  EXPECT_EQ(arguments.operands, (std::vector<std::string>{"in.hex", "--more"}));
  EXPECT_EQ(arguments.Value("output"), "out.hex");
  // Repeated values keep the order they were given in, whether separate or attached.
  EXPECT_EQ(arguments.Values("ignore"), (std::vector<std::string>{"a..b", "sym:x"}));
  // A choice by its own name, whatever the alias or the case; a byte without "0x".
  EXPECT_EQ(arguments.Value("overlap"), "later");
  EXPECT_EQ(arguments.Value("fill"), "ff");
  EXPECT_TRUE(arguments.Has("strict"));
  EXPECT_FALSE(arguments.Has("max-gap"));
}

TEST(ArgumentsTest, DefaultsStandForOptionsNotGiven) {
  const Command command = TestCommand();
  // A lone '-' is not an option, so it is taken as the operand and, after -o, as its value.
  const Arguments arguments = Parsed(command, {"-", "-o", "-"});
  // "-" is an operand, and an option's value.
  EXPECT_EQ(arguments.operands, std::vector<std::string>{"-"});
  EXPECT_EQ(arguments.Value("output"), "-");
  // Not given, overlap reads as its defaultValue. fill has no default, so it reads as the empty
  // string.
  EXPECT_EQ(arguments.Value("overlap"), "equal");
  EXPECT_EQ(arguments.Value("fill"), "");
  EXPECT_TRUE(arguments.Values("ignore").empty());
}

// --max-gap is refused although overlap holds its default equal, because equal is not among
// max-gap's neededValues. A missing value, or a repeat across -o and --output, is reported under
// the long name.
TEST(ArgumentsTest, MistakesOfTheForm) {
  const Command command = TestCommand();
  const struct {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{}, "merge needs INPUT"},
      {{"a", "b", "c"}, "unexpected argument 'c'"},
      {{"a", "--max-gap", "5"}, "--max-gap needs --overlap later"},
      {{"a", "--strict=yes"}, "option --strict takes no value"},
      {{"a", "-o"}, "option --output needs a value"},
      {{"a", "-o", "x", "--output", "y"}, "option --output given twice"},
      {{"a", "-q"}, "unknown option -q"},
      {{"a", "--fill", "0x"}, "invalid value '0x' for --fill: a byte is hexadecimal, 00 to FF, with or without 0x"},
  };
  // ASSERT ends the test at the first case that parses, before std::get could throw.
  for (const auto& c : cases) {
    auto parsed = ParseArguments(command, c.args);
    ASSERT_TRUE(std::holds_alternative<UsageProblem>(parsed)) << c.message;
    EXPECT_EQ(std::get<UsageProblem>(parsed).message, c.message);
  }
}

// Options of an input follow it, each input keeping its own; the others stand for the
// whole command wherever they are.
TEST(ArgumentsTest, OptionsOfTheOperandTheyFollow) {
  // INPUT... takes every operand. offset and crop attach to the operand before them, and strict
  // belongs to the whole command.
  const Command command = {
      .name = "merge",
      .operands = {{"INPUT...", ValueKind::kFile, false, true}},
      .options = {{.name = "offset", .kind = ValueKind::kText, .valueName = "N", .perOperand = true},
                  {.name = "crop", .kind = ValueKind::kText, .valueName = "R", .repeatable = true, .perOperand = true},
                  {.name = "strict"}}};
  // Both crop values follow a.hex. strict sits between a.hex and b.hex yet applies to the command.
  // b.hex gets nothing. -0x10 starts with '-' but is still taken as the value of --offset for
  // c.hex.
  const Arguments arguments =
      Parsed(command, {"a.hex", "--crop", "1..2", "--crop=4+1", "--strict", "b.hex", "c.hex", "--offset", "-0x10"});
  EXPECT_EQ(arguments.operands, (std::vector<std::string>{"a.hex", "b.hex", "c.hex"}));
  // OfOperand takes the operand's position in operands: 0 is a.hex and 2 is c.hex.
  EXPECT_EQ(arguments.OfOperand(0).Values("crop"), (std::vector<std::string>{"1..2", "4+1"}));
  EXPECT_FALSE(arguments.OfOperand(0).Has("offset"));
  EXPECT_FALSE(arguments.OfOperand(1).Has("crop"));
  EXPECT_EQ(arguments.OfOperand(2).Value("offset"), "-0x10");
  // A per-operand option is not visible at command level, even though a.hex carries it.
  EXPECT_FALSE(arguments.Has("crop"));
  EXPECT_TRUE(arguments.Has("strict"));

  const struct {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"--offset", "1", "a.hex"}, "option --offset applies to the input it follows; give it after one"},
      {{"a.hex", "--offset", "1", "--offset", "2"}, "option --offset given twice for a.hex"},
  };
  for (const auto& c : cases) {
    auto parsed = ParseArguments(command, c.args);
    ASSERT_TRUE(std::holds_alternative<UsageProblem>(parsed)) << c.message;
    EXPECT_EQ(std::get<UsageProblem>(parsed).message, c.message);
  }
}

// Through the whole program: choices in any case and by their aliases, bytes with or
// without "0x", help wherever it is asked for.
TEST(ArgumentsTest, TheSameCommandSpelledEachWay) {
  test::TempDir dir;
  // The HEX defines only 0xA1 at address 2, and the BIN holds 00 00 A2, so the two differ at
  // address 2.
  const std::string hex = dir.Write("fw.hex", test::HexText({test::DataRecord(0x0002, {0xA1}), test::kEndRecord}));
  const std::string bin = dir.Write("fw.bin", std::string("\x00\x00\xA2", 3));
  // The spellings vary option placement before, between and after the operands, '=' against a
  // separate value, the case of choices and of 0x, the alias cp936, and naming formats the files
  // already have.
  const std::vector<std::vector<std::string>> spellings = {
      {"compare", hex, bin, "--fill1", "FF", "--mode", "filled", "--encoding", "gbk"},
      {"compare", "--fill1=0xFF", hex, "--mode", "FILLED", bin, "--encoding=GBK"},
      {"compare", hex, bin, "--fill1", "0Xff", "--mode=Filled", "--encoding", "cp936", "--format1", "IHEX", "--format2",
       "Binary"},
  };
  // The reference run must report a difference, so the outputs compared below are not all empty.
  const test::CliRun first = test::RunCliWith(spellings[0]);
  EXPECT_EQ(first.status, kExitDifferent);
  for (const auto& args : spellings) {
    const test::CliRun run = test::RunCliWith(args);
    EXPECT_EQ(run.status, first.status);
    EXPECT_EQ(run.out, first.out);
    EXPECT_EQ(run.err, "");
  }
  const std::string help = test::RunCliWith({"compare", "--help"}).out;
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"help", "compare"}, {"compare", "-h"}, {"compare", hex, "--help"}, {"compare", "--mode", "filled", "-h", hex}}) {
    const test::CliRun run = test::RunCliWith(args);
    EXPECT_EQ(run.status, kExitSuccess);
    EXPECT_EQ(run.out, help) << ::testing::PrintToString(args);
  }
}

}  // namespace
}  // namespace duomira::cli
