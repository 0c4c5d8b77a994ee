#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "support/cli_run.h"
#include "support/hex_records.h"
#include "support/temp_dir.h"

namespace duomira::cli {
namespace {

using test::RunCliWith;

class CompareCommandTest : public ::testing::Test {
 protected:
  test::TempDir dir;
  // The worked pair: HEX 01 02 03 at 0000 and 06 at 0005; BIN 01 02 00 FF 00 06.
  const std::string hex =
      dir.Write("v1.hex", test::HexText({test::DataRecord(0, {1, 2, 3}), test::DataRecord(5, {6}), test::kEndRecord}));
  const std::string bin = dir.Write("v2.bin", std::string("\x01\x02\x00\xFF\x00\x06", 6));
};

TEST_F(CompareCommandTest, PrintsTheReportAndExitsOneOnDifferences) {
  const struct {
    std::vector<std::string> args;
    std::string out;
  } cases[] = {
      {{"compare", hex, bin, "--fill1", "FF"}, "地址  文件1 文件2\n0002:  03   00\n"},
      {{"compare", hex, bin, "--fill1", "FF", "--mode", "used"}, "地址  文件1 文件2\n0002:  03   00\n"},
      {{"compare", hex, bin, "--fill1", "FF", "--mode", "whole"},
       "地址  文件1 文件2\n0002:  03   00\n0003:  空   FF\n0004:  空   00\n"},
      {{"compare", hex, bin, "--fill1", "FF", "--mode", "filled"}, "地址  文件1 文件2\n0002:  03   00\n0004:  FF   00\n"},
      {{"compare", bin, hex, "--fill2", "FF", "--mode", "whole"},
       "地址  文件1 文件2\n0002:  00   03\n0003:  FF   空\n0004:  00   空\n"},
      // The default fill is 00, which makes 0003 differ in the filled mode.
      {{"compare", hex, bin, "--mode", "filled"}, "地址  文件1 文件2\n0002:  03   00\n0003:  00   FF\n"},
      // The formats can be forced: the HEX text read as BIN is longer than the image.
      {{"compare", bin, bin, "--format1", "hex", "--format2", "bin"}, ""},
  };
  for (std::size_t i = 0; i + 1 < std::size(cases); ++i) {
    const test::CliRun run = RunCliWith(cases[i].args);
    EXPECT_EQ(run.status, kExitDifferent) << i;
    EXPECT_EQ(run.out, cases[i].out) << i;
    EXPECT_EQ(run.err, "") << i;
  }
  const test::CliRun forced = RunCliWith({"compare", hex, bin, "--format1", "bin"});
  EXPECT_EQ(forced.status, kExitDifferent);
  EXPECT_NE(forced.out.find("文件1地址空间：0000---"), std::string::npos);
}

// Two BIN files long enough to be compared on both cores, differing in both halves: the
// lines written as they are found read as the lines written from the kept report (cut
// short at more lines than there are), in either encoding, with the range lines after them.
TEST_F(CompareCommandTest, ALongReportReadsTheSameWrittenAsFoundAsFromTheKeptReport) {
  std::string bytes1(std::size_t{9} << 20, '\x5A');
  std::string bytes2 = bytes1 + "\x01";
  for (std::size_t offset = 3; offset < bytes1.size(); offset += 4093) bytes2[offset] = '\x00';
  const std::string file1 = dir.Write("a.bin", bytes1);
  const std::string file2 = dir.Write("b.bin", bytes2);
  for (const std::string encoding : {"utf8", "gbk"}) {
    const test::CliRun found = RunCliWith({"compare", file1, file2, "--encoding", encoding});
    const test::CliRun kept = RunCliWith({"compare", file1, file2, "--encoding", encoding, "--max-lines", "100000000"});
    EXPECT_EQ(found.status, kExitDifferent);
    EXPECT_EQ(found.out.size(), kept.out.size()) << encoding;
    EXPECT_TRUE(found.out == kept.out) << encoding;
    EXPECT_EQ(std::count(found.out.begin(), found.out.end(), '\n'), 1 + (bytes1.size() - 3 + 4092) / 4093 + 3) << encoding;
  }
}

// A build at 0x08000000 against a dump of the device's flash read back from 0x08000000:
// with the dump's base the two line up and only the changed bytes are listed.
TEST_F(CompareCommandTest, ABuildAgainstADumpAtItsBase) {
  const std::string build =
      dir.Write("build.hex", test::HexText({test::LinearAddressRecord(0x0800), test::DataRecord(0, {1, 2, 3}),
                                            test::DataRecord(5, {6}), test::kEndRecord}));
  const std::string dump = dir.Write("dump.bin", std::string("\x01\x02\x00\xFF\x00\x06", 6));
  const struct {
    std::vector<std::string> args;
    std::string out;
  } cases[] = {
      {{"compare", build, dump, "--base2", "0x08000000"}, "   地址  文件1 文件2\n8000002:  03   00\n"},
      {{"compare", build, dump, "--base2", "08000000", "--fill1", "FF", "--mode", "filled"},
       "   地址  文件1 文件2\n8000002:  03   00\n8000004:  FF   00\n"},
      {{"compare", dump, dump, "--base1", "0x10", "--base2", "0x11"},
       "地址  文件1 文件2\n0011:  02   01\n0012:  00   02\n0013:  FF   00\n0014:  00   FF\n0015:  06   00\n"
       "文件长度或地址空间不同\n文件1地址空间：0010---0015\n文件2地址空间：0011---0016\n"},
      {{"compare", build, dump}, "文件长度或地址空间不同\n文件1地址空间：8000000---8000005\n文件2地址空间：0000000---0000005\n"},
  };
  for (const auto& c : cases) {
    const test::CliRun run = RunCliWith(c.args);
    EXPECT_EQ(run.status, kExitDifferent) << c.out;
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.err, "");
  }
  const test::CliRun bad = RunCliWith({"compare", build, dump, "--base2", "0x"});
  EXPECT_EQ(bad.status, kExitFailure);
  EXPECT_EQ(
      bad.err,
      "文件2起始地址错误,起始地址范围：0-FFFFFFFF\n--base2 '0x': an address is hexadecimal, 0 to FFFFFFFF, with or without 0x\n");
}

TEST_F(CompareCommandTest, ExitsZeroWhenNothingDiffers) {
  const std::string same = dir.Write("same.bin", std::string("\x01\x02\x00\xFF\x00\x06", 6));
  const std::string empty1 = dir.Write("empty1.bin", "");
  const std::string empty2 = dir.Write("empty2.bin", "");
  test::CliRun run = RunCliWith({"compare", bin, same});
  EXPECT_EQ(run.status, kExitSuccess);
  EXPECT_EQ(run.out, "没有差异!\n");
  // Nothing shared and equal ranges: no line at all.
  run = RunCliWith({"compare", empty1, empty2});
  EXPECT_EQ(run.status, kExitSuccess);
  EXPECT_EQ(run.out, "");
  // Equal bytes over the common range but different ranges.
  run = RunCliWith({"compare", same, dir.Write("longer.bin", std::string("\x01\x02\x00\xFF\x00\x06\x07", 7))});
  EXPECT_EQ(run.status, kExitDifferent);
  EXPECT_EQ(run.out, "没有差异!\n文件长度或地址空间不同\n文件1地址空间：0000---0005\n文件2地址空间：0000---0006\n");
}

// A bank-2 build compared with a bank-1 build: one side moved by its offset, each side
// cropped on its own; an operation that cannot be done names the side, the file and why.
TEST_F(CompareCommandTest, RangeOperationsOfEachSide) {
  const std::string bank1 = dir.Write(
      "bank1.hex", test::HexText({test::LinearAddressRecord(0x0800), test::DataRecord(0, {1, 2, 3, 4}), test::kEndRecord}));
  const std::string bank2 = dir.Write(
      "bank2.hex", test::HexText({test::LinearAddressRecord(0x0808), test::DataRecord(0, {1, 2, 9, 4}), test::kEndRecord}));
  const struct {
    std::vector<std::string> args;
    int status;
    std::string out;
    std::string err;
  } cases[] = {
      {{"--offset2", "-0x80000"}, kExitDifferent, "   地址  文件1 文件2\n8000002:  03   09\n", ""},
      {{"--offset2", "-0x80000", "--exclude2", "0x08080002+1"}, kExitDifferent, "   地址  文件1 文件2\n8000002:  03   空\n", ""},
      {{"--offset2", "-0x80000", "--crop1", "0x08000000+2", "--crop2", "0x08080000..0x08080001"},
       kExitSuccess,
       "没有差异!\n",
       ""},
      {{"--offset1", "-0x08000001"},
       kExitFailure,
       "",
       "文件1地址操作错误\n" + bank1 + ": an offset of -0x8000001 moves 08000000 below address 0\n"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"compare", bank1, bank2};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const test::CliRun run = RunCliWith(args);
    EXPECT_EQ(run.status, c.status) << c.args[0];
    EXPECT_EQ(run.out, c.out) << c.args[0];
    EXPECT_EQ(run.err, c.err) << c.args[0];
  }
}

TEST_F(CompareCommandTest, LoadFailuresExitTwoAndStopAtTheFirstFile) {
  const std::string folder = dir.File("folder.bin");
  std::filesystem::create_directory(test::PathOf(folder));
  const std::string missing = dir.File("missing.hex");
  const struct {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      // File 2 is never read when file 1 fails: its own message would follow.
      {{"compare", missing, folder}, "文件1不存在！\n" + missing + ": No such file or directory\n"},
      {{"compare", hex, folder}, "文件2不存在！\n" + folder + ": is a directory\n"},
      {{"compare", hex, bin, "--fill1", "XY"},
       "文件1填充值错误,填充值范围：00-FF\n--fill1 'XY': a byte is hexadecimal, 00 to FF, with or without 0x\n"},
      {{"compare", bin, hex, "--fill2", ""},
       "文件2填充值错误,填充值范围：00-FF\n--fill2 '': a byte is hexadecimal, 00 to FF, with or without 0x\n"},
      {{"compare", bin, dir.Write("bad.hex", ":00\r\n")},
       "打开文件2出错!\n" + dir.File("bad.hex") +
           ":1: the record holds 1 byte, fewer than the 5 of count, address, type and checksum\n"},
  };
  for (const auto& c : cases) {
    const test::CliRun run = RunCliWith(c.args);
    EXPECT_EQ(run.status, kExitFailure) << c.err;
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(run.out, "");
  }
}

// A console set to GBK (code page 936 on Windows) makes GBK the default; --encoding still
// decides where it is given.
TEST_F(CompareCommandTest, TheDefaultEncodingYieldsToTheOption) {
  const std::vector<std::string> args = {"compare", dir.File("missing.hex"), bin};
  const std::string detail = dir.File("missing.hex") + ": No such file or directory\n";
  const std::string gbkMessage =
      "\xCE\xC4\xBC\xFE"
      "1\xB2\xBB\xB4\xE6\xD4\xDA\xA3\xA1\n" +
      detail;
  EXPECT_EQ(RunCliWith(args, TextEncoding::kGbk).err, gbkMessage);
  std::vector<std::string> withOption = args;
  withOption.push_back("--encoding=utf-8");
  EXPECT_EQ(RunCliWith(withOption, TextEncoding::kGbk).err, "文件1不存在！\n" + detail);
  withOption.back() = "--encoding=gbk";
  EXPECT_EQ(RunCliWith(withOption, TextEncoding::kUtf8).err, gbkMessage);
}

TEST_F(CompareCommandTest, GbkEncodingAppliesToStdoutAndStderr) {
  test::CliRun run = RunCliWith({"compare", hex, bin, "--fill1", "FF", "--mode", "whole", "--encoding", "gbk"});
  EXPECT_EQ(run.status, kExitDifferent);
  EXPECT_EQ(run.out,
            "\xB5\xD8\xD6\xB7  \xCE\xC4\xBC\xFE"
            "1 \xCE\xC4\xBC\xFE"
            "2\n0002:  03   00\n0003:  \xBF\xD5   FF\n"
            "0004:  \xBF\xD5   00\n");
  const std::string gbkMissing =
      "\xCE\xC4\xBC\xFE"
      "1\xB2\xBB\xB4\xE6\xD4\xDA\xA3\xA1\n" +
      dir.File("missing.hex") + ": No such file or directory\n";
  run = RunCliWith({"compare", dir.File("missing.hex"), bin, "--encoding=gbk"});
  EXPECT_EQ(run.err, gbkMissing);
  run = RunCliWith({"convert", dir.File("missing.hex"), dir.File("out.bin"), "--to", "bin", "--encoding", "gbk"});
  EXPECT_EQ(run.status, kExitFailure);
  EXPECT_EQ(run.err, gbkMissing);
  // A value the parser refuses comes in the encoding asked for after it.
  run = RunCliWith({"compare", hex, bin, "--fill1", "1FF", "--encoding", "GBK"});
  EXPECT_EQ(run.err.substr(0, run.err.find('\n')),
            "\xCE\xC4\xBC\xFE"
            "1\xCC\xEE\xB3\xE4\xD6\xB5\xB4\xED\xCE\xF3,\xCC\xEE\xB3\xE4\xD6\xB5"
            "\xB7\xB6\xCE\xA7\xA3\xBA"
            "00-FF");
}

}  // namespace
}  // namespace duomira::cli
