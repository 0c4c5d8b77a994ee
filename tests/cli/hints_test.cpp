/*
 * Checks the hints printed on stderr after "hint: " and the file's path. One hint covers an input
 * read as BIN that looks like HEX, S-records or ELF. Another covers an output whose extension
 * names a form other than the one written, and a third a BIN output that starts with more than a
 * mebibyte of fill. A forced format, a base or -q silences a hint, and -q leaves only the exit
 * status and the error messages. The fixture's HEX holds two bytes, A1 A2, at address 2.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/cli.h"
#include "support/cli_run.h"
#include "support/elf_files.h"
#include "support/hex_records.h"
#include "support/srec_records.h"
#include "support/temp_dir.h"

namespace duomira::cli {
namespace {

using test::RunCliWith;

class HintsTest : public ::testing::Test {
 protected:
  test::TempDir dir;
  const std::string hexText = test::HexText({test::DataRecord(0x0002, {0xA1, 0xA2}), test::kEndRecord});
  const std::string hex = dir.Write("fw.hex", hexText);
};

// A file that its extension (or none) has read as BIN, though it is text of another format.
TEST_F(HintsTest, AFileReadAsBinThatLooksLikeAnotherFormat) {
  test::ElfFile elf(true, true);
  elf.Add(test::ElfFile::Section{".text", 1, 0x2, 0x08000000, elf.Append({0x11}), 1});
  const struct {
    std::string name;
    std::string content;
    std::string looks;
    std::string format;
  } cases[] = {
      {"hex-text.bin", hexText, "Intel HEX", "hex"},
      {"lower-case.bin", ":02000200a1a2b9\r\n", "Intel HEX", "hex"},
      {"srec-text", test::HexText({test::SrecRecord(1, 0, {1}), test::SrecRecord(9, 0, {})}), "Motorola S-records", "srec"},
      {"elf.bin", elf.Bytes(), "an ELF file", "elf"},
  };
  for (const auto& c : cases) {
    const std::string file = dir.Write(c.name, c.content);
    const test::CliRun run = RunCliWith({"compare", hex, file});
    // The comparison still runs on the BIN reading, so the files differ; the hint is advice only.
    EXPECT_EQ(run.status, kExitDifferent) << c.name;
    // For compare the hint names the numbered option of the file in doubt, here --format2; for
    // info it names plain --format.
    EXPECT_EQ(run.err, "hint: " + file + ": read as BIN, but looks like " + c.looks + "; use --format2 " + c.format + "\n");
    EXPECT_EQ(RunCliWith({"info", file}).err,
              "hint: " + file + ": read as BIN, but looks like " + c.looks + "; use --format " + c.format + "\n");
    // Forced to BIN, it is what the user asked for; quiet, nothing is said.
    EXPECT_EQ(RunCliWith({"compare", hex, file, "--format2", "bin"}).err, "");
    EXPECT_EQ(RunCliWith({"compare", hex, file, "-q"}).err, "");
  }
  // Binary bytes, or text that only starts like a record, look like nothing else.
  for (const std::string& content :
       {std::string("\x3A\x00\x01\x02", 4), std::string(":10 hello world\n"), std::string("S1 x\n")}) {
    // Each of these only starts like a record (binary bytes after ':', a spaced field, an S1 line
    // with no hex digits), so no hint is given.
    EXPECT_EQ(RunCliWith({"info", dir.Write("plain.bin", content)}).err, "") << content;
  }
}

TEST_F(HintsTest, AnOutputWhoseExtensionNamesAnotherFormat) {
  const std::string srec = dir.File("out.srec");
  // --to overrides the .srec extension, so the file holds the HEX text unchanged, and the hint
  // says how to read it back.
  test::CliRun run = RunCliWith({"convert", hex, srec, "--to", "hex"});
  EXPECT_EQ(run.status, kExitSuccess);
  EXPECT_EQ(run.err,
            "hint: " + srec + ": written as HEX, though its extension names S-Record; reading it back needs --format hex\n");
  EXPECT_EQ(test::ReadFile(srec), hexText);
  // Without --to the extension chooses, BIN for .bin and for one that names no format.
  const struct {
    std::string name;
    std::string start;
  } chosen[] = {{"out.srec", "S0"},
                {"out.S19", "S0"},
                {"out.ihex", ":02"},
                {"out.bin", std::string("\0\0\xA1", 3)},
                {"out.img", std::string("\0\0\xA1", 3)}};
  for (const auto& c : chosen) {
    run = RunCliWith({"convert", hex, dir.File(c.name)});
    EXPECT_EQ(run.status, kExitSuccess) << c.name;
    EXPECT_EQ(run.err, "") << c.name;
    EXPECT_EQ(test::ReadFile(dir.File(c.name)).substr(0, c.start.size()), c.start) << c.name;
  }
}

TEST_F(HintsTest, ABinOutputThatStartsWithMoreThanAMebibyteOfFill) {
  const std::string high =
      dir.Write("high.hex", test::HexText({test::LinearAddressRecord(0x0100), test::DataRecord(0, {1}), test::kEndRecord}));
  const std::string bin = dir.File("high.bin");
  test::CliRun run = RunCliWith({"convert", high, bin, "--to", "bin", "--fill", "FF"});
  EXPECT_EQ(run.status, kExitSuccess);
  EXPECT_EQ(run.err, "hint: " + bin +
                         ": starts with 16777216 bytes of fill before the image's lowest address 01000000; use --base lowest\n");
  EXPECT_EQ(test::ReadFile(bin).size(), 16777217u);
  // --base 00F00001 leaves 0x01000000 - 0x00F00001 = 0xFFFFF = 1048575 bytes of fill, less than a
  // mebibyte, so this run is quiet, as --base lowest and -q are.
  for (const std::vector<std::string>& more : {std::vector<std::string>{"--base", "lowest"}, {"--base", "00F00001"}, {"-q"}}) {
    run = RunCliWith(test::Concat({{"convert", high, bin, "--to", "bin"}, more}));
    EXPECT_EQ(run.status, kExitSuccess);
    EXPECT_EQ(run.err, "") << more[0];
  }
  // A mebibyte of fill, not more, says nothing.
  const std::string near =
      dir.Write("near.hex", test::HexText({test::LinearAddressRecord(0x0010), test::DataRecord(0, {1}), test::kEndRecord}));
  EXPECT_EQ(RunCliWith({"convert", near, bin}).err, "");
}

TEST_F(HintsTest, QuietLeavesOnlyTheExitStatusAndTheErrors) {
  const std::string other = dir.Write("other.hex", test::HexText({test::DataRecord(0x0002, {0xA1, 0xA3}), test::kEndRecord}));
  const struct {
    std::vector<std::string> args;
    int status;
  } cases[] = {
      {{"compare", "-q", hex, other}, kExitDifferent},
      {{"compare", hex, hex, "--quiet"}, kExitSuccess},
      {{"compare", hex, other, "--report", "json", "-q"}, kExitDifferent},
      {{"info", hex, "-q"}, kExitSuccess},
      {{"convert", hex, dir.File("fw.out.bin"), "-q"}, kExitSuccess},
  };
  for (const auto& c : cases) {
    const test::CliRun run = RunCliWith(c.args);
    EXPECT_EQ(run.status, c.status) << ::testing::PrintToString(c.args);
    // Nothing appears on stdout or stderr for equal files, differing files, a JSON report, info or
    // convert.
    EXPECT_EQ(run.out + run.err, "") << ::testing::PrintToString(c.args);
  }
  // An error is still printed under -q, in the default Chinese, followed by the system's reason
  // for the missing file.
  const test::CliRun missing = RunCliWith({"compare", "-q", dir.File("missing.hex"), hex});
  EXPECT_EQ(missing.status, kExitFailure);
  EXPECT_EQ(missing.err, "文件1不存在！\n" + dir.File("missing.hex") + ": No such file or directory\n");
}

}  // namespace
}  // namespace duomira::cli
