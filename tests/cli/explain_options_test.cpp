// The options that explain a comparison: symbol files, ranges to ignore, names in the
// reports; on small ELF files written here.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/cli.h"
#include "support/cli_run.h"
#include "support/hex_records.h"
#include "support/small_build.h"
#include "support/temp_dir.h"

namespace duomira::cli {
namespace {

using test::RunCliWith;

// Four builds written once per test: two ELF builds whose comparison shows two differing bytes,
// and the same builds as HEX, which carry no symbols of their own.
class ExplainOptionsTest : public ::testing::Test {
 protected:
  test::TempDir dir;
  const std::string elf1 = dir.Write("v1.elf", test::SmallBuildElf(false));
  const std::string elf2 = dir.Write("v2.elf", test::SmallBuildElf(true));
  // The same builds as Intel HEX.
  const std::string hex1 = dir.Write("v1.hex", test::SmallBuildHex(false));
  const std::string hex2 = dir.Write("v2.hex", test::SmallBuildHex(true));
};

TEST_F(ExplainOptionsTest, EveryReportNamesTheDifferences) {
  const struct {
    std::vector<std::string> args;
    std::string out;
  } cases[] = {
      {{"compare", elf1, elf2, "--with-symbols"},
       "   地址  文件1 文件2\n8000002:  12   EE  main+0x2\n8000010:  01   02  counter（初值）\n"},
      {{"compare", hex1, hex2, "--symbols", elf1, "--with-symbols", "--lang", "en"},
       "   Addr  File1 File2\n8000002:  12   EE  main+0x2\n8000010:  01   02  counter (initial value)\n"},
      {{"compare", hex1, hex2}, "   地址  文件1 文件2\n8000002:  12   EE\n8000010:  01   02\n"},  // unchanged without names
      {{"compare", elf1, elf2, "--report", "ranges"},
       "8000002---8000002  1  不同  main+0x2\n8000010---8000010  1  不同  counter（初值）\n"
       "差异 2 字节，2 段：不同 2，仅文件1 0，仅文件2 0\n"},
      {{"compare", hex1, elf2, "--report", "csv"},
       "address,file1,file2,kind,symbol1,symbol2\r\n0x08000002,12,EE,both,,main+0x2\r\n"
       "0x08000010,01,02,both,,counter (initial value)\r\n"},
      {{"compare", elf1, elf2, "--report", "symbols"},
       "改变  main  .text  08000000 (8)  08000000 (8)  1/8 字节不同\n"
       "改变  counter  .data  20000000 (4)  20000000 (4)  1/4 字节不同\n"
       "改变 2，移动 0，新增 0，删除 0，无符号的差异 0 字节\n"},
  };
  // Every case finds differences, so the status is kExitDifferent, not a failure; the last
  // argument labels a failing case.
  for (const auto& c : cases) {
    const test::CliRun run = RunCliWith(c.args);
    EXPECT_EQ(run.status, kExitDifferent) << c.args.back();
    EXPECT_EQ(run.out, c.out) << c.args.back();
    EXPECT_EQ(run.err, "") << c.args.back();
  }
  // JSON with --with-lines lists, for each file, the places where a difference lies.
  const test::CliRun json = RunCliWith({"compare", elf1, elf2, "--report", "json", "--with-lines"});
  EXPECT_NE(json.out.find("\"places1\": [\"main+0x2\"], \"places2\": [\"main+0x2\"]"), std::string::npos) << json.out;
  EXPECT_NE(json.out.find("[\"0x08000010\",\"01\",\"02\",\"both\",\"counter (initial value)\",\"counter (initial value)\"]"),
            std::string::npos)
      << json.out;
}

TEST_F(ExplainOptionsTest, IgnoredRangesFromOptionsAndFiles) {
  // The list allows comment lines, blank lines, leading blanks, trailing comments and CR LF
  // endings. Its two entries match the second case's options, so both ignore the same 9 bytes.
  const std::string list =
      dir.Write("ignore.txt", "# what a rebuild changes\n\n  sym:counter  # its initial value\r\n0x08000002+1\n");
  // Counts: main covers 8 bytes, 1 of them differing. counter covers 4 bytes at 0x20000000 and 4
  // bytes of initial value at 0x08000010; with the byte at 0x08000002 that makes 9 bytes in 3
  // ranges. With both sections ignored, .text's 16 bytes and .data's 4 adjoin as 20 bytes in 1
  // range.
  const struct {
    std::vector<std::string> args;
    int status;
    std::string out;
  } cases[] = {
      {{"compare", elf1, elf2, "--ignore", "sym:main"},
       kExitDifferent,
       "   地址  文件1 文件2\n8000010:  01   02\n已忽略 8 字节，1 段（其中 1 字节不同）\n"},
      // A variable is ignored where it runs and where its initial value lies.
      {{"compare", hex1, hex2, "--symbols", elf1, "--ignore", "sym:counter", "--ignore", "8000002..8000002"},
       kExitSuccess,
       "没有差异!\n已忽略 9 字节，3 段（其中 2 字节不同）\n"},
      {{"compare", elf1, elf2, "--ignore-file", list}, kExitSuccess, "没有差异!\n已忽略 9 字节，3 段（其中 2 字节不同）\n"},
      {{"compare", elf1, elf2, "--ignore", "sec:.data", "--ignore", "sec:.text", "--report", "ranges"},
       kExitSuccess,
       "没有差异!\n已忽略 20 字节，1 段（其中 2 字节不同）\n"},
  };
  for (const auto& c : cases) {
    const test::CliRun run = RunCliWith(c.args);
    // The status depends on whether any difference survives the ignoring; kExitSuccess once none
    // does.
    EXPECT_EQ(run.status, c.status) << c.args.back();
    EXPECT_EQ(run.out, c.out) << c.args.back();
    EXPECT_EQ(run.err, "") << c.args.back();
  }
  // With CSV the ignore summary goes to err, leaving out to the CSV rows alone.
  const test::CliRun csv = RunCliWith({"compare", hex1, hex2, "--ignore", "0x08000002+1", "--report", "csv"});
  EXPECT_EQ(csv.out, "address,file1,file2,kind\r\n0x08000010,01,02,both\r\n");
  EXPECT_EQ(csv.err, "已忽略 1 字节，1 段（其中 1 字节不同）\n");
}

TEST_F(ExplainOptionsTest, ARangeOrSymbolFileThatNamesNothingIsAnErrorThatQuotesIt) {
  // A text file that fails the ELF magic check, for the symbols1 case.
  const std::string notElf = dir.Write("notes.txt", "not an ELF file");
  const struct {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {{"compare", hex1, hex2, "--ignore", "0x10..0x5"}, "忽略范围错误：\"0x10..0x5\": the end lies below the start\n"},
      {{"compare", hex1, hex2, "--ignore", "0xFFFFFFF0+0x20"},
       "忽略范围错误：\"0xFFFFFFF0+0x20\": the range runs past 0xFFFFFFFF\n"},
      {{"compare", hex1, hex2, "--ignore", "main"}, "忽略范围错误：\"main\": a range is A..B, A+LENGTH, sym:NAME or sec:NAME\n"},
      {{"compare", hex1, hex2, "--ignore", "sym:main"}, "忽略范围错误：\"sym:main\": the image has no symbols\n"},
      {{"compare", elf1, elf2, "--ignore", "sym:mian"}, "忽略范围错误：\"sym:mian\": unknown symbol \"mian\"\n"},
      {{"compare", elf1, elf2, "--ignore", "sec:.bss"}, "忽略范围错误：\"sec:.bss\": unknown section \".bss\"\n"},
      {{"compare", hex1, hex2, "--symbols2", dir.File("none.elf")}, "文件2的符号文件不存在！\n" + dir.File("none.elf") + "\n"},
      {{"compare", hex1, hex2, "--symbols1", notElf},
       "文件1的符号文件读不出符号！\n" + notElf + ": the file does not start with the ELF magic bytes 7F 45 4C 46\n"},
  };
  // Each bad range or symbol file fails before comparing: nothing goes to out, and err quotes the
  // offending value.
  for (const auto& c : cases) {
    const test::CliRun run = RunCliWith(c.args);
    EXPECT_EQ(run.status, kExitFailure) << c.args.back();
    EXPECT_EQ(run.out, "") << c.args.back();
    EXPECT_EQ(run.err, c.err) << c.args.back();
  }
}

TEST_F(ExplainOptionsTest, InfoTellsWhatTheSymbolsCover) {
  // Both inputs must end with the same coverage lines, the ELF alone or the HEX with symbols from
  // the ELF; .data's initial value lies right after .text.
  const std::string covered =
      "符号: 2 个函数，1 个变量\n"
      ".text  08000000---0800000F  16 字节，2 个符号\n"
      ".data  20000000---20000003  4 字节，1 个符号，初值在 08000010---08000013\n";
  for (const std::vector<std::string>& args : {std::vector<std::string>{"info", elf1}, {"info", hex1, "--symbols", elf1}}) {
    const test::CliRun run = RunCliWith(args);
    EXPECT_EQ(run.status, kExitSuccess) << run.err;
    // ASSERT, so the substr below never runs on output shorter than the expected tail.
    ASSERT_GE(run.out.size(), covered.size()) << run.out;
    EXPECT_EQ(run.out.substr(run.out.size() - covered.size()), covered) << args[1];
  }
  // Without a symbol file, info on the HEX prints no symbols line at all.
  EXPECT_EQ(RunCliWith({"info", hex1}).out.find("符号"), std::string::npos);
  const test::CliRun json = RunCliWith({"info", hex1, "--symbols", elf1, "--report", "json"});
  // In JSON, a section without a separate load address has a null load.
  EXPECT_NE(json.out.find("  \"symbols\": {\"functions\": 2, \"objects\": 1},\n  \"sections\": [\n"
                          "    {\"name\": \".text\", \"first\": \"0x08000000\", \"last\": \"0x0800000F\", \"size\": 16, "
                          "\"load\": null, \"symbols\": 2},\n"
                          "    {\"name\": \".data\", \"first\": \"0x20000000\", \"last\": \"0x20000003\", \"size\": 4, "
                          "\"load\": \"0x08000010\", \"symbols\": 1}\n  ]\n}\n"),
            std::string::npos)
      << json.out;
  // A missing symbols file fails info as it fails compare.
  const test::CliRun missing = RunCliWith({"info", hex1, "--symbols", dir.File("none.elf")});
  EXPECT_EQ(missing.status, kExitFailure);
}

TEST_F(ExplainOptionsTest, ConvertCutsBySymbolsAndSections) {
  const std::string out = dir.File("out.hex");
  // .text is 16 bytes: main takes 0 to 7 and helper 8 to 0x0B, so only 0x0C to 0x0F survive
  // besides main. .data's initial values at 0x10 go with sec:.data.
  const struct {
    std::vector<std::string> args;
    std::string hex;
  } cases[] = {
      // The Thumb function's bytes from its even address on.
      {{elf1, "--crop", "sym:main"},
       test::HexText({test::LinearAddressRecord(0x0800), test::DataRecord(0, {0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17}),
                      test::kEndRecord})},
      // The symbols of another form's build come from its ELF file; .data's are its initial values.
      {{hex1, "--symbols", elf1, "--exclude", "sec:.data,sym:helper"},
       test::HexText({test::LinearAddressRecord(0x0800), test::DataRecord(0, {0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17}),
                      test::DataRecord(0xC, {0x1C, 0x1D, 0x1E, 0x1F}), test::kEndRecord})},
  };
  for (const auto& c : cases) {
    // Each case becomes convert, its inputs and options, then out.hex as HEX.
    const test::CliRun run = RunCliWith(test::Concat({{"convert"}, c.args, {out, "--to", "hex"}}));
    EXPECT_EQ(run.status, kExitSuccess) << run.err;
    EXPECT_EQ(test::ReadFile(out), c.hex) << c.args.back();
  }
  // Cropping by symbol without any symbol file fails under the address-operation headline, quoting
  // the operation.
  const test::CliRun unnamed = RunCliWith({"convert", hex1, out, "--crop", "sym:main"});
  EXPECT_EQ(unnamed.status, kExitFailure);
  EXPECT_EQ(unnamed.err, "文件1地址操作错误\ncrop \"sym:main\": the image has no symbols\n");
}

}  // namespace
}  // namespace duomira::cli

namespace duomira::cli {
namespace {

// A build of 1 KiB at 0x08000000 (HEX, with a gap of 16 bytes it leaves to the fill) against
// read-backs of the whole 128 KiB flash, erased bytes FF.
class VerifyAgainstDumpTest : public ::testing::Test {
 protected:
  // The build starts at the flash start; 128 KiB is 0x20000, so the dump ends at 0x0801FFFF.
  static constexpr std::uint32_t kFlash = 0x08000000;
  static constexpr std::size_t kBuildSize = 1024;
  static constexpr std::size_t kFlashSize = 128 * 1024;

  std::string BuildBytes() const {
    std::string bytes;
    // Byte k is k*7+1 truncated to 8 bits, e.g. 0x01, 0x08, 0x0F.
    for (std::size_t k = 0; k < kBuildSize; ++k) bytes += static_cast<char>(k * 7 + 1);
    std::fill(bytes.begin() + 0x100, bytes.begin() + 0x110, '\xFF');  // the gap, read back erased
    return bytes;
  }
  // The flash as read back: the build, then erased bytes.
  std::string Dump() const {
    std::string dump = BuildBytes();
    // resize keeps the 1024 build bytes and appends FF up to 131072.
    dump.resize(kFlashSize, '\xFF');
    return dump;
  }
  // Writes the bytes as name.bin, converts them to name.hex placed at 0x08000000 and returns that
  // path; a failed conversion is reported but the path is still returned.
  std::string Hex(const std::string& name, const std::string& bin) {
    const std::string file = dir.Write(name + ".bin", bin);
    const test::CliRun run = RunCliWith({"convert", file, dir.File(name + ".hex"), "--base", "0x08000000", "--to", "hex"});
    EXPECT_EQ(run.status, 0) << run.err;
    return dir.File(name + ".hex");
  }

  // Declared before build, whose initializer writes through dir and calls Hex; members initialize
  // in declaration order.
  test::TempDir dir;
  const std::string build = [this] {
    std::string bytes = BuildBytes();
    const std::string withGap = Hex("with-gap", bytes);
    // Cut the gap out of the HEX file: its records of 16 bytes at 0x100 go.
    std::string text = test::ReadFile(withGap);
    // The gap at offset 0x100 is one 16-byte record, whose line starts :10 (length) then 0100
    // (offset); it is erased through its line end.
    const std::size_t record = text.find(":10010000");
    text.erase(record, text.find('\n', record) + 1 - record);
    return dir.Write("build.hex", text);
  }();
};

TEST_F(VerifyAgainstDumpTest, ABuildMatchesItsReadBackOverTheUnion) {
  const std::string dump = dir.Write("dump.bin", Dump());
  // --base2 places the BIN dump at the flash start, --fill1 FF stands in for the build's undefined
  // bytes, and union compares over both images' addresses.
  const std::vector<std::string> options = {"--base2", "0x08000000", "--fill1", "FF", "--span", "union"};
  const test::CliRun same = RunCliWith(test::Concat({{"compare", build, dump}, options}));
  EXPECT_EQ(same.status, kExitSuccess) << same.out << same.err;
  // Success, with a note that the two files cover different spans.
  EXPECT_TRUE(same.out.starts_with("没有差异!\n文件长度或地址空间不同\n")) << same.out;
  // Without the union, the specified comparison: the dump's range is larger.
  EXPECT_EQ(RunCliWith({"compare", build, dump, "--base2", "0x08000000", "--fill1", "FF"}).status, kExitDifferent);

  // One byte written past the build's end.
  std::string dirty = Dump();
  // Offset 0x10000 is 0x08010000, past the build, where the filled build reads FF.
  dirty[0x10000] = 0x5A;
  const test::CliRun past = RunCliWith(test::Concat({{"compare", build, dir.Write("dirty.bin", dirty)}, options}));
  EXPECT_EQ(past.status, kExitDifferent);
  EXPECT_TRUE(past.out.starts_with("   地址  文件1 文件2\n8010000:  FF   5A\n文件长度或地址空间不同\n")) << past.out;

  // A dump that lacks the build's last 300 bytes: exactly those, as the build's alone.
  const test::CliRun shorter = RunCliWith(test::Concat(
      {{"compare", build, dir.Write("short.bin", BuildBytes().substr(0, kBuildSize - 300)), "--report", "ranges"}, options}));
  // 724 bytes remain, which is 0x2D4, so 0x080002D4 to 0x080003FF, 300 bytes, exist only in the
  // build.
  EXPECT_EQ(shorter.status, kExitDifferent);
  EXPECT_TRUE(shorter.out.starts_with("80002D4---80003FF  300  仅文件1\n")) << shorter.out;

  // Without a fill for the build, the addresses it leaves undefined differ as the dump's.
  const test::CliRun unfilled =
      RunCliWith({"compare", build, dump, "--base2", "0x08000000", "--span", "union", "--report", "ranges"});
  // Without --fill1, the 16-byte gap and 0x08000400 to 0x0801FFFF (131072 - 1024 = 130048 bytes)
  // exist only in the dump.
  EXPECT_TRUE(unfilled.out.starts_with("8000100---800010F  16  仅文件2\n8000400---801FFFF  130048  仅文件2\n")) << unfilled.out;
}

TEST_F(VerifyAgainstDumpTest, AHexReadBackOfTheWholeFlashAlike) {
  // The HEX dump carries its own addresses, so no --base2 is needed.
  const std::string dump = Hex("dump", Dump());
  std::string dirty = Dump();
  // The last byte of flash, 0x0801FFFF, is changed from the erased FF.
  dirty[0x1FFFF] = 0x00;
  const std::string dirtyDump = Hex("dirty", dirty);
  const test::CliRun same = RunCliWith({"compare", build, dump, "--fill1", "FF", "--span", "union"});
  EXPECT_EQ(same.status, kExitSuccess) << same.out;
  const test::CliRun past = RunCliWith({"compare", build, dirtyDump, "--fill1", "FF", "--span", "union"});
  EXPECT_EQ(past.status, kExitDifferent);
  EXPECT_TRUE(past.out.starts_with("   地址  文件1 文件2\n801FFFF:  FF   00\n")) << past.out;
  // The specified comparison lists what only one HEX file defines, whatever the fill.
  EXPECT_EQ(RunCliWith({"compare", build, dump, "--fill1", "FF"}).status, kExitDifferent);
}

}  // namespace
}  // namespace duomira::cli
