/*
 * Feeds the CLI malformed command lines and out-of-range values, and checks that each fails with
 * exactly the stderr expected, an empty stdout and, for the mistakes of form, no new file. UsageOf
 * rebuilds the usage text that follows a mistake of form, either for one command or for the whole
 * program. The MisuseTest fixture writes one small HEX, S-record and BIN file, so that the checks
 * that depend on an input's type see real files.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/cli.h"
#include "support/cli_run.h"
#include "support/hex_records.h"
#include "support/srec_records.h"
#include "support/temp_dir.h"

namespace duomira::cli {
namespace {

// What follows a mistake in the form of a command line: the usage of the command, or of the
// program where no command was found.
std::string UsageOf(const std::string& command) {
  // An empty command selects the program's usage, which the cases with no command or an unknown
  // command expect.
  if (command.empty())
    return "usage: duomira-cli COMMAND [ARGUMENT]... [OPTION]...\nTry 'duomira-cli --help' for more information.\n";
  // Any command not listed, such as help, gets the generic operand form.
  const std::string operands = command == "compare"   ? " FILE1 FILE2 [OPTION]..."
                               : command == "convert" ? " INPUT OUTPUT [OPTION]..."
                               : command == "info"    ? " FILE [OPTION]..."
                                                      : " [COMMAND] [SUBCOMMAND] [OPTION]...";
  return "usage: duomira-cli " + command + operands + "\nTry 'duomira-cli " + command + " --help' for more information.\n";
}

class MisuseTest : public ::testing::Test {
 protected:
  test::TempDir dir;
  // dir is declared first, so it is built before these members, which call dir.Write while they
  // are constructed; moving it below them would use it before it exists.
  const std::string hex = dir.Write("fw.hex", test::HexText({test::DataRecord(0x0002, {0xA1, 0xA2}), test::kEndRecord}));
  const std::string srec = dir.Write("fw.s19", test::HexText({test::SrecRecord(1, 0x10, {1}), test::SrecRecord(9, 0, {})}));
  const std::string bin = dir.Write("dump.bin", "\x01\x02\x03");
};

// Each mistake ends with exit status 2, its exact message on stderr, nothing on stdout and
// no file written.
TEST_F(MisuseTest, EachMistakeHasItsMessage) {
  // message follows the "duomira-cli: " prefix. A usage of "" selects the program's usage and "-"
  // selects none; the cases that depend on what the files turned out to be expect no usage.
  const struct {
    std::vector<std::string> args;
    std::string message;  // after "duomira-cli: "
    std::string usage;    // the command whose usage follows; "-" for none
  } cases[] = {
      // The form of the command line.
      {{}, "no command given", ""},
      {{"frobnicate"}, "unknown command 'frobnicate'", ""},
      {{"compare", hex}, "compare needs FILE1 and FILE2", "compare"},
      {{"compare", hex, bin, "extra"}, "unexpected argument 'extra'", "compare"},
      {{"convert", hex}, "convert needs INPUT and OUTPUT", "convert"},
      {{"info"}, "info needs FILE", "info"},
      {{"help", "frobnicate"}, "unknown command 'frobnicate'", "help"},
      {{"help", "checksum", "frobnicate"}, "unknown command 'checksum frobnicate'", "help"},
      {{"compare", hex, bin, "--colour", "red"}, "unknown option --colour", "compare"},
      {{"compare", hex, bin, "-x"}, "unknown option -x", "compare"},
      {{"compare", hex, bin, "--to", "bin"}, "unknown option --to", "compare"},
      {{"compare", hex, bin, "--mode"}, "option --mode needs a value", "compare"},
      {{"compare", hex, bin, "--report", "json", "--with-lines=yes"}, "option --with-lines takes no value", "compare"},
      {{"compare", hex, bin, "--mode", "used", "--mode=whole"}, "option --mode given twice", "compare"},
      {{"compare", "-", "-"}, "FILE1 and FILE2 cannot both be standard input", "compare"},
      {{"compare", hex, "-", "--ignore-file", "-"},
       "--ignore-file - cannot read standard input: an input file is read from it",
       "compare"},
      {{"compare", hex, bin, "--ignore-file", "-", "--ignore-file", "-"},
       "--ignore-file - can read standard input only once",
       "compare"},
      // Values.
      {{"compare", hex, bin, "--mode", "all"}, "invalid value 'all' for --mode: choose used, whole or filled", "compare"},
      {{"compare", hex, bin, "--format1", "coff"},
       "invalid value 'coff' for --format1: choose auto, bin, hex, srec, elf, uf2, dfuse, ti-txt or vmem",
       "compare"},
      {{"compare", hex, bin, "--encoding", "latin1"}, "invalid value 'latin1' for --encoding: choose utf-8 or gbk", "compare"},
      {{"compare", hex, bin, "--max-lines", "-1"},
       "invalid value '-1' for --max-lines: a count is decimal, 0 to 999999999999999999",
       "compare"},
      {{"compare", hex, bin, "--max-lines", "0x10"},
       "invalid value '0x10' for --max-lines: a count is decimal, 0 to 999999999999999999",
       "compare"},
      {{"info", hex, "--report", "csv"}, "invalid value 'csv' for --report: choose summary or json", "info"},
      // ELF is only read.
      {{"convert", hex, dir.File("out.bin"), "--to", "elf"},
       "invalid value 'elf' for --to: choose bin, hex, srec, uf2, dfuse, ti-txt, vmem, c-array or hexdump",
       "convert"},
      {{"convert", hex, dir.File("out.elf")},
       dir.File("out.elf") + ": duomira-cli does not write ELF; choose the form with --to",
       "convert"},
      // Options that need another's value.
      {{"compare", hex, bin, "--report", "json", "--max-lines", "3"}, "--max-lines needs --report lines or csv", "compare"},
      {{"compare", hex, bin, "--with-lines"}, "--with-lines needs --report json", "compare"},
      // Options that do not apply to what the files turned out to be.
      {{"compare", hex, bin, "--base1", "10"}, "--base1 applies to a BIN input; FILE1 is HEX", "-"},
      {{"compare", hex, bin, "--base2", "0x08000000", "--fill2", "FF"},
       "--fill2 applies to a HEX, S-Record, ELF, UF2, DfuSe, TI-TXT or Verilog input; FILE2 is BIN",
       "-"},
      {{"compare", hex, hex, "--mode", "whole"},
       "--mode applies where a BIN image meets a HEX, S-Record, ELF, UF2, DfuSe, TI-TXT or Verilog image; FILE1 and FILE2 are "
       "both HEX",
       "-"},
      {{"compare", hex, srec, "--mode", "filled"},
       "--mode applies where a BIN image meets a HEX, S-Record, ELF, UF2, DfuSe, TI-TXT or Verilog image; FILE1 is HEX and FILE2 "
       "is S-Record",
       "-"},
      {{"info", hex, "--base", "08000000"}, "--base applies to a BIN input; FILE is HEX", "-"},
      {{"convert", hex, dir.File("out.hex"), "--fill", "FF"},
       "--fill applies to a HEX, S-Record, ELF, UF2, DfuSe, TI-TXT or Verilog input written as BIN, UF2, Verilog or C Array or "
       "given --insert-checksum; the output is HEX",
       "-"},
      {{"convert", bin, dir.File("out.bin"), "--fill", "FF"},
       "--fill applies to a HEX, S-Record, ELF, UF2, DfuSe, TI-TXT or Verilog input written as BIN, UF2, Verilog or C Array or "
       "given --insert-checksum; INPUT is BIN",
       "-"},
      {{"convert", hex, dir.File("out.srec"), "--base", "100"},
       "--base applies to a BIN input or a BIN output; INPUT is HEX and the output is S-Record",
       "-"},
      {{"convert", bin, dir.File("out.hex"), "--base", "lowest"},
       "--base lowest applies to a BIN output; the output is HEX",
       "-"},
  };
  // Listing the directory before the cases lets the final check prove that none of them, the
  // convert cases included, left a file behind.
  const std::vector<std::string> entries = dir.Entries();
  for (const auto& c : cases) {
    const test::CliRun run = test::RunCliWith(c.args);
    const std::string expected = "duomira-cli: " + c.message + "\n" + (c.usage == "-" ? "" : UsageOf(c.usage));
    EXPECT_EQ(run.status, kExitFailure) << c.message;
    EXPECT_EQ(run.err, expected);
    EXPECT_EQ(run.out, "") << c.message;
  }
  EXPECT_EQ(dir.Entries(), entries);
}

// A value that a file block's own message describes comes with that message first and a
// line that names the option and its range: there is no mistake in the form to show.
TEST_F(MisuseTest, ValuesOutOfRangeNameTheOptionAndItsRange) {
  // Each out-of-range value gives two lines: the file block's range message, then a line naming
  // the option and its accepted form, with no usage after them. 1FF is more than a byte, and
  // 0x100000000 is one past FFFFFFFF.
  const struct {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {{"compare", hex, bin, "--fill1", "1FF"},
       "文件1填充值错误,填充值范围：00-FF\n--fill1 '1FF': a byte is hexadecimal, 00 to FF, with or without 0x\n"},
      {{"compare", hex, bin, "--base2", "0x100000000"},
       "文件2起始地址错误,起始地址范围：0-FFFFFFFF\n--base2 '0x100000000': an address is hexadecimal, 0 to FFFFFFFF, with or "
       "without 0x\n"},
      {{"convert", bin, dir.File("out.bin"), "--base", "top"},
       "文件1起始地址错误,起始地址范围：0-FFFFFFFF\n--base 'top': an address is hexadecimal, 0 to FFFFFFFF, with or without "
       "0x, or lowest\n"},
  };
  for (const auto& c : cases) {
    const test::CliRun run = test::RunCliWith(c.args);
    EXPECT_EQ(run.status, kExitFailure);
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(run.out, "");
  }
}

}  // namespace
}  // namespace duomira::cli
