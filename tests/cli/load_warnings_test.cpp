// Files that load with doubts: each command tells the doubts on stderr as detail lines and
// keeps its exit status; --strict makes them failures; the JSON reports list them per file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "support/cli_run.h"
#include "support/hex_records.h"
#include "support/srec_records.h"
#include "support/temp_dir.h"

namespace duomira::cli {
namespace {

using namespace std::string_literals;
using test::CliRun;
using test::DataRecord;
using test::HexText;
using test::kEndRecord;
using test::RunCliWith;
using test::SrecRecord;

class LoadWarningsTest : public ::testing::Test {
 protected:
  test::TempDir dir;
  const std::string sound = dir.Write("sound.hex", HexText({DataRecord(0, {1, 2, 3}), kEndRecord}));
  // Cut short at a line break: the end record is missing.
  const std::string cut = dir.Write("cut.hex", HexText({DataRecord(0, {1, 2, 3})}));
  const std::string cutWarning = cut + ": no end record; the file may be cut short\n";
};

// Each doubt the review found in files that loaded without a word, through convert.
TEST_F(LoadWarningsTest, ConvertTellsEachDoubtAndGoesOn) {
  const struct {
    std::string name;
    std::string content;
    std::string warning;  // after the file's name
  } cases[] = {
      {"cut.hex", HexText({DataRecord(0, {1})}), ": no end record; the file may be cut short"},
      // A record of count 0 in mid-file ends it: the data after it is lost.
      {"count-zero.hex", HexText({DataRecord(0, {1}), ":0000000000", DataRecord(0x10, {2}), DataRecord(0x20, {3}), kEndRecord}),
       ":2: this record of count 0 ends the file; 3 non-empty lines after it are not read"},
      // Meant for 0x08000000, the data stays at 0x00000010.
      {"wrong-04.hex", HexText({test::HexRecord(0x04, 0, {0x08, 0x00, 0x00}), DataRecord(0x10, {1}), kEndRecord}),
       ":1: this extended linear address record is ignored: it must hold 2 bytes at offset 0000, it holds 3 bytes at offset "
       "0000"},
      {"overlap.hex", HexText({DataRecord(0, {1, 2}), DataRecord(1, {7}), kEndRecord}),
       ": later records give 1 byte other values than earlier ones did, in 1 range: 00000001"},
      {"cut.s19", SrecRecord(1, 0, {1}) + "\r\n", ": no end record; the file may be cut short"},
      {"overlap.s19", SrecRecord(1, 0, {1, 2}) + "\r\n" + SrecRecord(1, 1, {7}) + "\r\n" + SrecRecord(9, 0, {}) + "\r\n",
       ": later records give 1 byte other values than earlier ones did, in 1 range: 00000001"},
  };
  for (const auto& c : cases) {
    const std::string file = dir.Write(c.name, c.content);
    const std::string out = dir.File("out.bin");
    CliRun run = RunCliWith({"convert", file, out, "--to", "bin"});
    EXPECT_EQ(run.status, kExitSuccess) << c.name;
    EXPECT_EQ(run.err, file + c.warning + "\n");
    EXPECT_TRUE(std::filesystem::exists(out)) << c.name;
    std::filesystem::remove(out);

    run = RunCliWith({"convert", file, out, "--to", "bin", "--strict"});
    EXPECT_EQ(run.status, kExitFailure) << c.name;
    EXPECT_EQ(run.err, "打开文件1出错!\n" + file + c.warning + "\n");
    EXPECT_FALSE(std::filesystem::exists(out)) << c.name;
  }
}

// A binary file named .hex holds no record: it fails instead of converting to nothing.
TEST_F(LoadWarningsTest, ATextWithoutRecordsFails) {
  const std::string binary = dir.Write("binary.hex", "\0\x01\x02\xFF"s);
  const std::string out = dir.File("out.bin");
  const CliRun run = RunCliWith({"convert", binary, out, "--to", "bin"});
  EXPECT_EQ(run.status, kExitFailure);
  EXPECT_EQ(run.err, "打开文件1出错!\n" + binary + ": no records\n");
  EXPECT_FALSE(std::filesystem::exists(out));
  // An empty BIN file is a valid empty image.
  EXPECT_EQ(RunCliWith({"info", dir.Write("empty.bin", ""), "--strict"}).status, kExitSuccess);
}

TEST_F(LoadWarningsTest, CompareAndInfoKeepTheirStatusUnlessStrict) {
  const std::string other = dir.Write("other.hex", HexText({DataRecord(0, {1, 2, 4})}));
  CliRun run = RunCliWith({"compare", cut, other});
  EXPECT_EQ(run.status, kExitDifferent);
  EXPECT_EQ(run.err, cutWarning + other + ": no end record; the file may be cut short\n");
  EXPECT_EQ(run.out, "地址  文件1 文件2\n0002:  03   04\n");

  // Strict, the first file in doubt stops the comparison.
  run = RunCliWith({"compare", sound, cut, "--strict"});
  EXPECT_EQ(run.status, kExitFailure);
  EXPECT_EQ(run.err, "打开文件2出错!\n" + cutWarning);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(RunCliWith({"compare", sound, sound, "--strict"}).status, kExitSuccess);

  run = RunCliWith({"info", cut});
  EXPECT_EQ(run.status, kExitSuccess);
  EXPECT_EQ(run.err, cutWarning);
  run = RunCliWith({"info", cut, "--strict"});
  EXPECT_EQ(run.status, kExitFailure);
  EXPECT_EQ(run.err, "打开文件1出错!\n" + cutWarning);
  EXPECT_EQ(run.out, "");
}

TEST_F(LoadWarningsTest, JsonReportsListTheWarningsOfEachFile) {
  const std::string warnings = "\"warnings\": [{\"line\": null, \"reason\": \"no end record; the file may be cut short\"}]";
  CliRun run = RunCliWith({"compare", sound, cut, "--report", "json"});
  EXPECT_EQ(run.status, kExitSuccess);
  const std::size_t first = run.out.find("\"warnings\": []");
  const std::size_t second = run.out.find(warnings);
  EXPECT_NE(first, std::string::npos) << run.out;
  EXPECT_NE(second, std::string::npos) << run.out;
  EXPECT_LT(first, second);

  const std::string zero = dir.Write("zero.hex", HexText({DataRecord(0, {1}), ":0000000000", "junk"}));
  run = RunCliWith({"info", zero, "--report", "json"});
  EXPECT_EQ(run.status, kExitSuccess);
  EXPECT_NE(run.out.find("\"warnings\": [{\"line\": 2, \"reason\": \"this record of count 0 ends the file; 1 non-empty line "
                         "after it is not read\"}]"),
            std::string::npos)
      << run.out;
}

}  // namespace
}  // namespace duomira::cli
