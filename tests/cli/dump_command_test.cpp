/*
 * Runs the dump command on a HEX file with 'O' 'K' at 2 and A5 at 0x00010000. It checks the rows
 * of 16 bytes with hex and printable columns and the single line that folds the undefined span
 * between them. It also checks the parsing of --range with its error messages, and the choice of
 * one family from a UF2 file that holds two.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/cli.h"
#include "support/cli_run.h"
#include "support/container_files.h"
#include "support/hex_records.h"
#include "support/temp_dir.h"

namespace duomira::cli {
namespace {

using test::CliRun;
using test::RunCliWith;

class DumpTest : public ::testing::Test {
 protected:
  test::TempDir dir;
  const std::string hex = dir.Write("fw.hex", test::HexText({test::DataRecord(0x0002, {'O', 'K'}), test::LinearAddressRecord(1),
                                                             test::DataRecord(0, {0xA5}), test::kEndRecord}));
};

TEST_F(DumpTest, TheImageAsRowsWithItsGapsFolded) {
  const CliRun run = RunCliWith({"dump", hex});
  EXPECT_EQ(run.status, kExitSuccess);
  EXPECT_EQ(run.err, "");
  // The gap 0x10–0xFFFF is 0xFFF0 = 65520 bytes, printed as 64.0 KiB after rounding; undefined
  // bytes inside a row show as blanks.
  EXPECT_EQ(run.out,
            "00000000        4F 4B                                       |  OK            |\n"
            "未定义 00000010–0000FFFF（64.0 KiB）\n"
            "00010000  A5                                                |.               |\n");
}

TEST_F(DumpTest, ARangeAsFirstAndLastOrAsFirstAndLength) {
  // Three spellings of one range: 3+fffd ends at 3+0xFFFD-1 = 0xFFFF, and neither the 0x prefix
  // nor the digit case matters.
  for (const std::string range : {"0x3..0xFFFF", "3+fffd", "0X3..ffff"}) {
    const CliRun run = RunCliWith({"dump", hex, "--range", range});
    EXPECT_EQ(run.status, kExitSuccess) << range;
    // The row still starts at its aligned address 0; 'O' at 2 lies outside the range and shows
    // blank.
    EXPECT_EQ(run.out, "00000000           4B                                       |   K            |\n") << range;
  }
  const std::pair<std::string, std::string> bad[] = {
      {"3", "\"3\": a range is A..B, A+LENGTH, sym:NAME or sec:NAME"},
      {"3+0", "\"3+0\": the length is 0"},
      {"2+FFFFFFFF", "\"2+FFFFFFFF\": the range runs past 0xFFFFFFFF"},
      {"sym:main", "\"sym:main\": the image has no symbols"},
  };
  // Only the first line of err is compared. 2+FFFFFFFF fails because its last address would be
  // 0x100000000.
  for (const auto& [range, reason] : bad) {
    const CliRun run = RunCliWith({"dump", hex, "--range", range});
    EXPECT_EQ(run.status, kExitFailure) << range;
    EXPECT_EQ(run.err.substr(0, run.err.find('\n')), "duomira-cli: invalid value for --range: " + reason);
  }
}

// A file of two UF2 families needs the one to read.
TEST_F(DumpTest, TheUf2FamilyToRead) {
  const std::string uf2 = dir.Write("two.uf2", test::Uf2Sequence(0xE48BFF56, 0, 1) + test::Uf2Sequence(0x68ED2B88, 0, 1, 7));
  CliRun run = RunCliWith({"dump", uf2, "--range", "0+2"});
  EXPECT_EQ(run.status, kExitFailure);
  EXPECT_EQ(run.err, "打开文件1出错!\n" + uf2 +
                         ": the file holds blocks of 2 families for the flash: 0xE48BFF56 (RP2040), 0x68ED2B88 (SAMD21); "
                         "name the family to read\n");
  // The family may be named in lower case; only that family's blocks are read.
  run = RunCliWith({"dump", uf2, "--range", "0+2", "--uf2-family", "samd21"});
  EXPECT_EQ(run.status, kExitSuccess);
  EXPECT_EQ(run.out, "00000000  07 07                                             |..              |\n");
  EXPECT_EQ(run.err, "");
}

}  // namespace
}  // namespace duomira::cli
