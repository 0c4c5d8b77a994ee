/*
 * Drives the convert command end to end through RunCliWith and checks its exit status, its output
 * streams and the bytes of the files it writes. A fixture writes one Intel HEX file holding A1 A2
 * at address 2. Most tests convert it between HEX, BIN and S-records with fill bytes, base
 * addresses, forced input formats and lenient reading, and one test builds an ELF file instead.
 * Failure cases compare the whole error text, a localized headline followed by the underlying
 * reason, and check that no output file is left in the folder.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "cli/command.h"
#include "support/cli_run.h"
#include "support/elf_files.h"
#include "support/hex_records.h"
#include "support/srec_records.h"
#include "support/temp_dir.h"

namespace duomira::cli {
namespace {

using test::CliRun;

// Gives each test one short name for the shared runner; the returned CliRun carries status, out
// and err.
CliRun RunWith(const std::vector<std::string>& args) { return test::RunCliWith(args); }

class ConvertTest : public ::testing::Test {
 protected:
  test::TempDir dir;
  // Written once per test into the fixture's own temporary folder. dir must be declared first,
  // since members initialize in declaration order and this initializer writes through it.
  const std::string hex = dir.Write("fw.hex", test::HexText({test::DataRecord(0x0002, {0xA1, 0xA2}), test::kEndRecord}));
};

TEST_F(ConvertTest, HexToBinWithTheFillAndBack) {
  const std::string bin = dir.File("fw.bin");
  // A BIN file starts at address 0 by default, so addresses 0 and 1, which the HEX leaves
  // undefined, take the fill EE ahead of A1 A2.
  CliRun run = RunWith({"convert", hex, bin, "--to", "bin", "--fill", "ee"});
  EXPECT_EQ(run.status, kExitSuccess);
  EXPECT_EQ(run.out + run.err, "");
  EXPECT_EQ(test::ReadFile(bin), "\xEE\xEE\xA1\xA2");

  // Read back as BIN, all four bytes are defined, fill included, so the HEX holds one four-byte
  // record at 0; the option also parses in its --to=hex form.
  run = RunWith({"convert", bin, dir.File("back.hex"), "--to=hex"});
  EXPECT_EQ(run.status, kExitSuccess);
  EXPECT_EQ(test::ReadFile(dir.File("back.hex")),
            test::HexText({test::DataRecord(0, {0xEE, 0xEE, 0xA1, 0xA2}), test::kEndRecord}));

  // The default fill is 00; HEX to HEX writes only the defined bytes.
  RunWith({"convert", hex, bin, "--to", "bin"});
  // Built with an explicit length of 4, since the literal's embedded zero bytes would otherwise
  // end the string.
  EXPECT_EQ(test::ReadFile(bin), std::string("\0\0\xA1\xA2", 4));
  RunWith({"convert", hex, dir.File("again.hex"), "--to", "hex"});
  EXPECT_EQ(test::ReadFile(dir.File("again.hex")), test::HexText({test::DataRecord(2, {0xA1, 0xA2}), test::kEndRecord}));
}

TEST_F(ConvertTest, FormatChoiceOverridesTheExtension) {
  // Same content under an extension that names no format, so only --format or detection by content
  // can choose HEX.
  const std::string named = dir.Write("fw.txt", test::ReadFile(hex));
  RunWith({"convert", named, dir.File("a.bin"), "--to", "bin", "--format", "hex"});
  EXPECT_EQ(test::ReadFile(dir.File("a.bin")), std::string("\0\0\xA1\xA2", 4));
  RunWith({"convert", hex, dir.File("b.bin"), "--to", "bin", "--format", "bin"});
  // Forced to read as BIN, the HEX text is raw bytes at 0 and comes out unchanged.
  EXPECT_EQ(test::ReadFile(dir.File("b.bin")), test::ReadFile(hex));
  RunWith({"convert", named, dir.File("c.bin"), "--to", "bin", "--format", "auto"});
  // auto on the .txt copy yields the text as is, so detection here reads it as BIN, not as HEX.
  EXPECT_EQ(test::ReadFile(dir.File("c.bin")), test::ReadFile(hex));
}

TEST_F(ConvertTest, FailuresExitWithTheSystemsMessage) {
  // The checksum fails: 01+00+00+00+01 is 02, whose two's complement is FE, but the record ends in
  // FF.
  const std::string bad = dir.Write("bad.hex", ":0100000001FF\r\n");
  const std::string out = dir.File("out.bin");
  const struct {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {{"convert", dir.File("missing.hex"), out, "--to", "bin"},
       "文件1不存在！\n" + dir.File("missing.hex") + ": No such file or directory\n"},
      {{"convert", hex, out, "--to", "bin", "--fill", "100"},
       "文件1填充值错误,填充值范围：00-FF\n--fill '100': a byte is hexadecimal, 00 to FF, with or without 0x\n"},
      {{"convert", bad, out, "--to", "hex"}, "打开文件1出错!\n" + bad + ":1: checksum is FF, the record needs FE\n"},
      {{"convert", hex, out, "--to", "bin", "--base", "zz"},
       "文件1起始地址错误,起始地址范围：0-FFFFFFFF\n--base 'zz': an address is hexadecimal, 0 to FFFFFFFF, with or "
       "without 0x, or lowest\n"},
      // The bytes below a base above the lowest address would be lost.
      {{"convert", hex, out, "--to", "bin", "--base", "3"}, "文件1起始地址错误,起始地址00000003高于最低地址00000002\n"},
      // The reason names the folder that is missing, or the target that is no file.
      {{"convert", hex, dir.File("no/out.bin"), "--to", "bin"},
       "Cannot create file " + dir.File("no/out.bin") + "\n" + dir.File("no") + "/: No such file or directory\n"},
      {{"convert", hex, dir.File("."), "--to", "hex"},
       "Cannot create file " + dir.File(".") + "\n" + dir.File(".") + ": is a directory\n"},
  };
  for (const auto& c : cases) {
    const CliRun run = RunWith(c.args);
    EXPECT_EQ(run.status, kExitFailure) << c.err;
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(run.out, "");
  }
  // Only the two inputs remain, so no failing case leaves out.bin or any other output behind.
  EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"bad.hex", "fw.hex"}));
}

// --base is the address of a BIN file's first byte: where a BIN input sits, where a BIN
// output starts ("lowest": at the image's lowest address).
TEST_F(ConvertTest, BaseAddresses) {
  const std::string top =
      dir.Write("top.hex", test::HexText({test::LinearAddressRecord(0x8000), test::DataRecord(0x10, {1, 2})}));
  // The linear address record sets the upper 16 bits to 0x8000, putting the data at 0x80000010;
  // lowest starts the BIN there, with no fill ahead.
  RunWith({"convert", top, dir.File("top.bin"), "--to", "bin", "--base", "lowest"});
  EXPECT_EQ(test::ReadFile(dir.File("top.bin")), "\x01\x02");
  // A base of 0x8000000E sits two bytes below the data, so 0x8000000E and 0x8000000F take the fill
  // EE.
  RunWith({"convert", top, dir.File("top.bin"), "--to", "bin", "--base", "0x8000000E", "--fill", "EE"});
  EXPECT_EQ(test::ReadFile(dir.File("top.bin")), "\xEE\xEE\x01\x02");
  RunWith({"convert", hex, dir.File("fw.bin"), "--to", "bin", "--base", "lowest"});
  // Lowest here is 2, dropping the two fill bytes that the default base 0 puts at 0 and 1.
  EXPECT_EQ(test::ReadFile(dir.File("fw.bin")), "\xA1\xA2");

  // A dump of flash at 0x08000000 written as HEX lands at its base.
  const std::string dump = dir.Write("dump.bin", "\x11\x22");
  // The base is accepted without 0x; the HEX then needs an upper address of 0x0800 and offsets
  // from 0.
  RunWith({"convert", dump, dir.File("dump.hex"), "--to", "hex", "--base", "08000000"});
  EXPECT_EQ(test::ReadFile(dir.File("dump.hex")),
            test::HexText({test::LinearAddressRecord(0x0800), test::DataRecord(0, {0x11, 0x22}), test::kEndRecord}));
  // BIN to BIN at the same base copies the file; "lowest" reads the input at the default 0.
  RunWith({"convert", dump, dir.File("copy.bin"), "--to", "bin", "--base", "0x08000000"});
  EXPECT_EQ(test::ReadFile(dir.File("copy.bin")), "\x11\x22");
  RunWith({"convert", dump, dir.File("copy.bin"), "--to", "bin", "--base", "lowest"});
  EXPECT_EQ(test::ReadFile(dir.File("copy.bin")), "\x11\x22");
  // Two bytes from FFFFFFFF would need address 0x100000000, beyond the 32-bit space, so the base
  // is rejected.
  const CliRun tooHigh = RunWith({"convert", dump, dir.File("x.hex"), "--to", "hex", "--base", "FFFFFFFF"});
  EXPECT_EQ(tooHigh.status, kExitFailure);
  EXPECT_EQ(tooHigh.err, "文件1起始地址错误,从FFFFFFFF起放不下2字节的文件（最高地址FFFFFFFF）\n");
}

// S-records in and out; ELF only in. The format follows the extension unless --format says.
TEST_F(ConvertTest, SrecAndElf) {
  const std::string srec = dir.File("fw.srec");
  // The output holds a header record with the program name at 0, one data record of A1 A2 at 2, a
  // count record of 1 and a terminating record with start 0.
  CliRun run = RunWith({"convert", hex, srec, "--to", "srec"});
  EXPECT_EQ(run.status, kExitSuccess);
  EXPECT_EQ(run.out + run.err, "");
  EXPECT_EQ(test::ReadFile(srec),
            test::HexText({test::SrecRecord(0, 0, {'D', 'u', 'o', 'm', 'i', 'r', 'a'}), test::SrecRecord(1, 2, {0xA1, 0xA2}),
                           test::SrecRecord(5, 1, {}), test::SrecRecord(9, 0, {})}));
  // Reading the S-records back restores the sparse image, so fill EE lands at 0 and 1 and the data
  // at 2 and 3.
  run = RunWith({"convert", srec, dir.File("back.bin"), "--to", "bin", "--fill", "EE"});
  EXPECT_EQ(test::ReadFile(dir.File("back.bin")), "\xEE\xEE\xA1\xA2");

  test::ElfFile elf(true, true);
  // Two bytes 11 22 in a .text section at 0x08000000. The .img name gives no format, so the pass
  // with no option relies on detection by content.
  elf.Add(test::ElfFile::Section{".text", 1, 0x2, 0x08000000, elf.Append({0x11, 0x22}), 2});
  const std::string named = dir.Write("firmware.img", elf.Bytes());
  for (const std::vector<std::string>& format : {std::vector<std::string>{}, {"--format", "elf"}}) {
    // Each pass overwrites fw.hex, and both must give the same HEX: upper address 0x0800, bytes at
    // offset 0.
    run = RunWith(test::Concat({{"convert", named, dir.File("fw.hex"), "--to", "hex"}, format}));
    EXPECT_EQ(run.status, kExitSuccess) << run.err;
    EXPECT_EQ(test::ReadFile(dir.File("fw.hex")),
              test::HexText({test::LinearAddressRecord(0x0800), test::DataRecord(0, {0x11, 0x22}), test::kEndRecord}));
  }
  // Read as S-records, the same file fails on its first line.
  run = RunWith({"convert", named, dir.File("x.hex"), "--to", "hex", "--format", "srec"});
  EXPECT_EQ(run.status, kExitFailure);
  EXPECT_EQ(run.err, "打开文件1出错!\n" + named + ":1: the line starts with byte 0x7F, not with 'S'\n");
}

// --lenient reads lower-case digits, blank lines and trailing blanks with one warning that
// counts them; --strict makes that warning a failure.
TEST_F(ConvertTest, LenientHexReading) {
  const std::string loose = dir.Write("loose.hex", ":02000200a1a2b9 \r\n\r\n:00000001ff\r\n");
  const std::string out = dir.File("out.bin");
  const std::string warning = loose +
                              ": read leniently, forgiving what the Intel HEX rules do not allow: 2 lines with lower-case "
                              "digits, 1 blank line, 1 line with blanks after the record\n";
  CliRun run = RunWith({"convert", loose, out, "--to", "bin"});
  EXPECT_EQ(run.status, kExitFailure);
  // Without --lenient the first fault stops the read: counting the colon as character 1, the first
  // data digit 'a' is character 10.
  EXPECT_EQ(run.err, "打开文件1出错!\n" + loose + ":1: character 10 is 'a', not an upper-case hexadecimal digit\n");
  run = RunWith({"convert", loose, out, "--to", "bin", "--lenient"});
  EXPECT_EQ(run.status, kExitSuccess);
  EXPECT_EQ(run.err, warning);
  // Lenient reading still yields the image, with the default fill 00 at 0 and 1.
  EXPECT_EQ(test::ReadFile(out), std::string("\0\0\xA1\xA2", 4));
  run = RunWith({"convert", loose, dir.File("strict.bin"), "--to", "bin", "--lenient", "--strict"});
  EXPECT_EQ(run.status, kExitFailure);
  // --strict turns the same warning text into the failure's reason, under the read-error headline.
  EXPECT_EQ(run.err, "打开文件1出错!\n" + warning);
}

}  // namespace
}  // namespace duomira::cli
