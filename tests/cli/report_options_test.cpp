/*
 * Runs the CLI's compare and info commands on one pair of inputs, a HEX build with a gap and a
 * 12-byte BIN dump placed at 0x08000000, and checks every report form. The ranges, lines and
 * summary text is checked exactly, CSV and JSON by reading them back with Python, and checksums
 * against sha256sum and zlib's crc32 of the converted BIN. Shell runs those outside tools through
 * the system shell and collects what they print from a log file in the test's directory.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "support/cli_run.h"
#include "support/hex_records.h"
#include "support/temp_dir.h"

namespace duomira::cli {
namespace {

using test::RunCliWith;

// Runs a shell command and returns what it printed, stdout and stderr together.
std::string Shell(const test::TempDir& dir, const std::string& command) {
  const std::string log = dir.File("shell.log");
  // stdout and stderr both go to one log file in the test directory, so each call overwrites the
  // previous call's output.
  const int status = std::system((command + " > '" + log + "' 2>&1").c_str());
  std::string output = test::ReadFile(log);
  // A nonzero status prefixes "FAILED: ", so any expected-string comparison fails and still shows
  // what the command printed.
  if (status != 0) output = "FAILED: " + output;
  return output;
}

class ReportOptionsTest : public ::testing::Test {
 protected:
  // Must stay declared before build and dump: members are initialized in declaration order, and
  // both are written into dir.
  test::TempDir dir;
  // A build at 0x08000000 with a gap, and a dump of the device read back from there.
  const std::string build =
      dir.Write("build.hex", test::HexText({test::LinearAddressRecord(0x0800), test::DataRecord(0, {1, 2, 3, 4}),
                                            test::DataRecord(8, {9, 10}), test::kEndRecord}));
  const std::string dump = dir.Write("dump.bin", std::string("\x01\x22\x03\x04\xFF\x00\xFF\xFF\x09\x0A\xFF\xFF", 12));
  // --base2 places the BIN at 0x08000000 so its bytes line up with the HEX; the extra options go
  // after --report.
  std::vector<std::string> Compare(const std::string& report, std::vector<std::string> more = {}) {
    std::vector<std::string> args = {"compare", build,    dump,    "--base2",  "08000000", "--fill1",
                                     "FF",      "--mode", "whole", "--report", report};
    args.insert(args.end(), more.begin(), more.end());
    return args;
  }
};

TEST_F(ReportOptionsTest, EachFormOfTheSameComparison) {
  const test::CliRun ranges = RunCliWith(Compare("ranges"));
  EXPECT_EQ(ranges.status, kExitDifferent);
  // Worked case: byte 1 differs (02 against 22), and 4..7 and A..B exist only in the dump, giving
  // 1 + 4 + 2 = 7 bytes in 3 runs, 6 of them file2-only.
  EXPECT_EQ(ranges.out,
            "8000001---8000001  1  不同\n8000004---8000007  4  仅文件2\n800000A---800000B  2  仅文件2\n"
            "差异 7 字节，3 段：不同 1，仅文件1 0，仅文件2 "
            "6\n文件长度或地址空间不同\n文件1地址空间：8000000---8000009\n文件2地址空间：8000000---800000B\n");
  const test::CliRun lines = RunCliWith(Compare("lines", {"--max-lines", "2"}));
  EXPECT_EQ(lines.status, kExitDifferent);
  EXPECT_EQ(lines.out,
            "   地址  文件1 文件2\n8000001:  02   22\n8000004:  空   FF\n（另有 3 行差异未列出）\n"
            "文件长度或地址空间不同\n文件1地址空间：8000000---8000009\n文件2地址空间：8000000---800000B\n");
  const test::CliRun summary = RunCliWith(Compare("summary"));
  EXPECT_EQ(summary.status, kExitDifferent);
  EXPECT_EQ(
      summary.out.substr(0, summary.out.find("\n文件1:") + 1),
      "差异字节: 7\n不同: 1\n仅文件1: 0\n仅文件2: 6\n差异段: 3\n首个差异: 08000001\n末个差异: 0800000B\n地址空间相同: 否\n");
  // Without --report the lines, unchanged.
  std::vector<std::string> plain = Compare("lines");
  // Drops the last two arguments, "--report" and "lines", so the default output is checked against
  // the explicit lines report.
  plain.resize(plain.size() - 2);
  EXPECT_EQ(RunCliWith(plain).out, RunCliWith(Compare("lines")).out);
}

// What the machine-readable forms say is read back by Python's csv and json modules.
TEST_F(ReportOptionsTest, CsvAndJsonReadBackByPython) {
  const test::CliRun csv = RunCliWith(Compare("csv"));
  EXPECT_EQ(csv.status, kExitDifferent);
  const std::string csvFile = dir.Write("report.csv", csv.out);
  // 8 rows are the header plus one per differing byte (7); a missing byte is an empty field.
  EXPECT_EQ(Shell(dir,
                  "python3 -c 'import csv, sys; rows = list(csv.reader(open(sys.argv[1], newline=\"\"))); "
                  "print(len(rows), rows[0], rows[1], rows[2])' '" +
                      csvFile + "'"),
            "8 ['address', 'file1', 'file2', 'kind'] ['0x08000001', '02', '22', 'both'] ['0x08000004', '', 'FF', "
            "'file2-only']\n");
  // The note on what was left out is no record: it goes to stderr.
  const test::CliRun cut = RunCliWith(Compare("csv", {"--max-lines", "1"}));
  // Rows end in CR LF, which is why the reader opens the file with newline="".
  EXPECT_EQ(cut.out, "address,file1,file2,kind\r\n0x08000001,02,22,both\r\n");
  EXPECT_EQ(cut.err, "（另有 6 行差异未列出）\n");

  const test::CliRun json = RunCliWith(Compare("json", {"--with-lines"}));
  EXPECT_EQ(json.status, kExitDifferent);
  const std::string jsonFile = dir.Write("report.json", json.out);
  EXPECT_EQ(Shell(dir, "python3 -m json.tool '" + jsonFile + "' >/dev/null && echo valid"), "valid\n");
  EXPECT_EQ(Shell(dir,
                  "python3 -c 'import json, sys; d = json.load(open(sys.argv[1])); "
                  "print(d[\"mode\"], d[\"totals\"][\"differingBytes\"], d[\"totals\"][\"ranges\"], d[\"ranges\"][1], "
                  "d[\"lines\"][0], d[\"lines\"][1], d[\"files\"][1][\"base\"], d[\"files\"][0][\"base\"])' '" +
                      jsonFile + "'"),
            "whole 7 3 {'first': '0x08000004', 'last': '0x08000007', 'length': 4, 'kinds': ['file2-only']} "
            "['0x08000001', '02', '22', 'both'] ['0x08000004', None, 'FF', 'file2-only'] 0x08000000 None\n");
  // Without --with-lines no lines; JSON stays ASCII whatever the output encoding.
  const test::CliRun brief = RunCliWith(Compare("json", {"--encoding", "gbk"}));
  // No "lines" key at all without --with-lines.
  EXPECT_EQ(brief.out.find("\"lines\""), std::string::npos);
  EXPECT_EQ(Shell(dir, "python3 -m json.tool '" + dir.Write("brief.json", brief.out) + "' >/dev/null && echo valid"), "valid\n");
}

// The checksums are those of the BIN file the converter writes from the lowest address
// with the fill in the gaps, as crc32 and sha256sum tell them.
TEST_F(ReportOptionsTest, ChecksumsOfTheConvertedBin) {
  const std::string bin = dir.File("build.bin");
  ASSERT_EQ(RunCliWith({"convert", build, bin, "--to", "bin", "--base", "lowest", "--fill", "FF"}).status, kExitSuccess);
  // The first 64 characters of sha256sum's output are the hex digest.
  const std::string sha = Shell(dir, "sha256sum '" + bin + "'").substr(0, 64);
  const std::string crc =
      Shell(dir, "python3 -c 'import zlib, sys; print(\"%08X\" % zlib.crc32(open(sys.argv[1], \"rb\").read()))' '" + bin + "'");
  const test::CliRun info = RunCliWith({"info", build, "--fill", "FF"});
  EXPECT_EQ(info.status, kExitSuccess);
  // 6 defined bytes in 2 runs: 4 at 08000000 and 2 at 08000008, the gap left out.
  EXPECT_EQ(info.out, "文件: " + build + "\n格式: HEX\n字节数: 6\n段数: 2\n地址范围: 08000000---08000009\nCRC32: " + crc +
                          "SHA256: " + sha + "\n08000000---08000003  4\n08000008---08000009  2\n");
  const test::CliRun summary = RunCliWith(Compare("summary"));
  EXPECT_NE(summary.out.find("文件1 CRC32: " + crc + "文件1 SHA256: " + sha + "\n"), std::string::npos);

  const test::CliRun json = RunCliWith({"info", dump, "--base", "0x08000000", "--report", "json"});
  EXPECT_EQ(json.status, kExitSuccess);
  // A BIN read at --base 0x08000000 is one 12-byte run ending at 0x0800000B.
  EXPECT_EQ(Shell(dir, "python3 -c 'import json, sys; d = json.load(open(sys.argv[1])); print(d[\"format\"], d[\"runs\"])' '" +
                           dir.Write("info.json", json.out) + "'"),
            "bin [{'first': '0x08000000', 'last': '0x0800000B', 'length': 12}]\n");
}

}  // namespace
}  // namespace duomira::cli
