/*
 * Runs compare and info with and without --lang. English must be used only in the run that asks
 * for it, with Chinese as the default, and a bad language must be refused. The language must also
 * apply to messages raised while the command line is read, and JSON output must not depend on it.
 */
#include <gtest/gtest.h>

#include <string>

#include "cli/cli.h"
#include "support/cli_run.h"
#include "support/hex_records.h"
#include "support/temp_dir.h"
#include "texts/language.h"

namespace duomira::cli {
namespace {

using test::RunCliWith;

// --lang en speaks English in the messages and the text reports; without it, and after
// it, Chinese as ever; JSON stays as it is in either language.
TEST(LanguageOptionTest, EnglishOnlyWhenAsked) {
  test::TempDir dir;
  const std::string hex =
      dir.Write("v1.hex", test::HexText({test::DataRecord(0, {1, 2, 3}), test::DataRecord(5, {6}), test::kEndRecord}));
  // Bytes 01 02 00 FF 00 06 07: the same as the HEX at addresses 0, 1 and 5, different at 2, and
  // present at 3, 4 and 6, where the HEX has a gap or has ended.
  const std::string bin = dir.Write("v2.bin", std::string("\x01\x02\x00\xFF\x00\x06\x07", 7));
  const struct {
    std::vector<std::string> args;
    int status;
    std::string out;
    std::string err;
  } cases[] = {
      {{"compare", hex, bin, "--lang", "en", "--mode", "whole"},
       kExitDifferent,
       "Addr  File1 File2\n0002:  03   00\n0003:  --   FF\n0004:  --   00\nThe file lengths or address ranges differ\n"
       "File 1 address range: 0000---0005\nFile 2 address range: 0000---0006\n",
       ""},
      {{"compare", hex, dir.File("gone.bin"), "--lang=en"},
       kExitFailure,
       "",
       "File 2 does not exist!\n" + dir.File("gone.bin") + ": No such file or directory\n"},
      {{"compare", hex, hex, "--lang", "en"}, kExitSuccess, "No differences!\n", ""},
      {{"compare", hex, hex}, kExitSuccess, "没有差异!\n", ""},
      {{"compare", hex, hex, "--lang", "zh"}, kExitSuccess, "没有差异!\n", ""},
      {{"info", dir.File("gone.bin")},
       kExitFailure,
       "",
       "文件1不存在！\n" + dir.File("gone.bin") + ": No such file or directory\n"},
  };
  for (const auto& c : cases) {
    const test::CliRun run = RunCliWith(c.args);
    EXPECT_EQ(run.status, c.status) << c.args[3];
    EXPECT_EQ(run.out, c.out) << c.args[3];
    EXPECT_EQ(run.err, c.err) << c.args[3];
  }
  const test::CliRun wrong = RunCliWith({"compare", hex, bin, "--lang", "fr"});
  EXPECT_EQ(wrong.status, kExitFailure);
  // Only zh and en are accepted; both the separate-argument form and --lang=en are taken above.
  EXPECT_EQ(wrong.err.substr(0, wrong.err.find('\n')), "duomira-cli: invalid value 'fr' for --lang: choose zh or en");
  // The language is asked for before the command line is read: its messages speak it too.
  EXPECT_EQ(RunCliWith({"compare", hex, bin, "--fill1", "1FF", "--lang", "EN"}).err,
            "File 1: bad fill value, it must be 00 to FF\n--fill1 '1FF': a byte is hexadecimal, 00 to FF, with or without 0x\n");

  const std::string english = RunCliWith({"compare", hex, bin, "--report", "json", "--lang", "en"}).out;
  // The JSON report is identical with and without --lang en.
  EXPECT_EQ(RunCliWith({"compare", hex, bin, "--report", "json"}).out, english);
  // The language is process-wide state; it is back to Chinese after the run, so an English run
  // does not carry over into later runs.
  EXPECT_EQ(texts::CurrentLanguage(), texts::Language::kChinese);
}

}  // namespace
}  // namespace duomira::cli
