// checksum, checksum verify, checksum identify, and the fields convert writes, through the
// command line: what they print, their exit statuses, their refusals.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "checksum/algorithm.h"
#include "cli/cli.h"
#include "support/cli_run.h"
#include "support/hex_records.h"
#include "support/temp_dir.h"

namespace duomira::cli {
namespace {

using test::CliRun;
using test::Concat;

// Appends --lang en so that every message compared below is in English.
CliRun RunEn(const std::vector<std::string>& args) { return test::RunCliWith(Concat({args, {"--lang", "en"}})); }

// Sixty-four bytes, byte k being k*13+7 modulo 256. For example, bytes 0x3C to 0x3F are 13 20 2D
// 3A, the ones the overwrite test expects to be refused.
std::string Application() {
  std::string bytes(0x40, '\0');
  for (std::size_t k = 0; k < bytes.size(); ++k) bytes[k] = static_cast<char>(k * 13 + 7);
  return bytes;
}

// The catalogue algorithm found by name computes over the bytes, and Text gives the hexadecimal
// form the program prints. For CRC-32 that is eight digits, which the byte swap in the verify test
// relies on.
std::string CrcOf(std::string_view name, const std::string& bytes) {
  return checksum::FindAlgorithm(name)
      .algorithm->Compute({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()})
      .Text();
}

// Members initialise in declaration order, so dir must come first, since bin and hex are written
// into it.
class ChecksumCommandTest : public ::testing::Test {
 protected:
  test::TempDir dir;
  const std::string bin = dir.Write("app.bin", Application());
  // Two bytes at 2 and two at 6: a gap of two between them.
  const std::string hex = dir.Write(
      "gap.hex", test::HexText({test::DataRecord(2, {0xA1, 0xA2}), test::DataRecord(6, {0xB1, 0xB2}), test::kEndRecord}));
  // Places a BIN input at 0x08000000 instead of address 0.
  const std::vector<std::string> atFlash = {"--base", "0x08000000"};
};

TEST_F(ChecksumCommandTest, ComputesOverTheImageOrARangeAndCountsTheFill) {
  // By default from the lowest to the highest address, the gap filled.
  CliRun run = RunEn({"checksum", hex, "--fill", "FF", "--algorithm", "CRC-32"});
  EXPECT_EQ(run.status, kExitSuccess) << run.err;
  // The gap at 4 and 5 counts as two filled bytes, and the expected value is computed with FF in
  // their place.
  EXPECT_EQ(run.out, "Address range: 00000002---00000007\nBytes: 6\nFilled bytes: 2 (fill FF)\nCRC-32/ISO-HDLC: " +
                         CrcOf("CRC-32", "\xA1\xA2\xFF\xFF\xB1\xB2") + "\n");
  // A range beyond the file: the fill stands for what it leaves undefined, a BIN's too.
  run = RunEn({"checksum", hex, "--range", "0+10", "--algorithm", "crc-16/modbus", "--algorithm", "sum-8/neg"});
  // The range 0+10 is 16 bytes starting at 0. Four are defined, and the other 12 take the default
  // fill 00, below the image, in the gap and above it. Each algorithm prints a line in the order
  // given.
  const std::string filled = std::string("\0\0\xA1\xA2\0\0\xB1\xB2", 8) + std::string(8, '\0');
  EXPECT_EQ(run.out, "Address range: 00000000---0000000F\nBytes: 16\nFilled bytes: 12 (fill 00)\nCRC-16/MODBUS: " +
                         CrcOf("CRC-16/MODBUS", filled) + "\nSUM-8/NEG: " + CrcOf("SUM-8/NEG", filled) + "\n");
  // With the base, the BIN spans 08000000 to 0800003F, so the range takes its last two bytes plus
  // two bytes of fill EE.
  run = RunEn(Concat({{"checksum", bin, "--range", "0x0800003E..0x08000041", "--fill", "ee", "--algorithm", "SHA256"}, atFlash}));
  EXPECT_EQ(run.out, "Address range: 0800003E---08000041\nBytes: 4\nFilled bytes: 2 (fill EE)\nSHA-256: " +
                         CrcOf("SHA-256", Application().substr(0x3E) + "\xEE\xEE") + "\n");
  // A model given by its parameters.
  run = RunEn({"checksum", bin, "--algorithm", "width=16 poly=0x8005 init=0xffff refin=true refout=true xorout=0"});
  // The parameters match CRC-16/MODBUS and print under that name. find is used because the range
  // and byte lines come first.
  EXPECT_NE(run.out.find("CRC-16/MODBUS: " + CrcOf("CRC-16/MODBUS", Application()) + "\n"), std::string::npos) << run.out;
}

TEST_F(ChecksumCommandTest, ListsTheAlgorithms) {
  const CliRun run = RunEn({"checksum", "--list"});
  EXPECT_EQ(run.status, kExitSuccess);
  // One line per catalogue entry, with check values in lowercase hexadecimal.
  EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), static_cast<long>(checksum::Algorithms().size()));
  EXPECT_NE(run.out.find("CRC-32/ISO-HDLC "), std::string::npos);
  EXPECT_NE(run.out.find("check=0xcbf43926"), std::string::npos);
}

TEST_F(ChecksumCommandTest, RefusesWhatItCannotDo) {
  // The first two verify cases each lack one of --algorithm and --at. Without --base the BIN
  // starts at 0, so the 4-byte value at 3E would need bytes 0x3E to 0x41, of which only two are
  // defined.
  const struct {
    std::vector<std::string> args;
    std::string error;  // the first line on stderr
  } cases[] = {
      {{"checksum"}, "duomira-cli: checksum needs FILE, or --list"},
      {{"checksum", "--list", bin}, "duomira-cli: --list takes no FILE"},
      {{"checksum", "--list", "--range", "0..1"}, "duomira-cli: --list takes no --range"},
      {{"checksum", bin, "--algorithm", "CRC-33"}, "duomira-cli: invalid value for --algorithm: unknown algorithm \"CRC-33\""},
      {{"checksum", bin, "--range", "9..1"}, "duomira-cli: invalid value for --range: \"9..1\": the end lies below the start"},
      {{"checksum", "verify", bin, "--at", "0"}, "duomira-cli: checksum verify needs --algorithm"},
      {{"checksum", "verify", bin, "--algorithm", "crc-32"}, "duomira-cli: checksum verify needs --at"},
      {{"checksum", "verify", bin, "--algorithm", "crc-32", "--at", "3E"},
       "duomira-cli: the 4-byte value at 0x0000003E is not defined in the image"},
      {{"checksum", "identify", bin}, "duomira-cli: checksum identify needs either --at or --value"},
      {{"checksum", "identify", bin, "--value", "12", "--width", "2"}, "duomira-cli: --width needs --at"},
      {{"checksum", "identify", bin, "--value", "0xXY"},
       "duomira-cli: invalid value '0xXY' for --value: a value is hexadecimal, with or without 0x, at most 64 digits"},
      {{"checksum", "identify", bin, "--at", "0", "--width", "9"}, "duomira-cli: a stored value has 1 to 8 or 32 bytes, not 9"},
      {{"checksum", "verify", hex, "--algorithm", "crc-32", "--at", "2", "--base", "0"},
       "duomira-cli: --base applies to a BIN input; FILE is HEX"},
  };
  // Only the first line of stderr is compared, and every refusal exits with kExitFailure.
  for (const auto& c : cases) {
    const CliRun run = RunEn(c.args);
    EXPECT_EQ(run.status, kExitFailure) << c.error;
    EXPECT_EQ(run.err.substr(0, run.err.find('\n')), c.error);
  }
}

TEST_F(ChecksumCommandTest, VerifyTellsAMatchAndAMismatchByItsExitStatus) {
  const std::string out = dir.File("out.hex");
  CliRun run =
      RunEn(Concat({{"convert", bin, out, "--insert-checksum", "CRC-32/MPEG-2:08000000..0800007F@0800007C:Big"}, atFlash}));
  ASSERT_EQ(run.status, kExitSuccess) << run.err;
  // The field 0800007C..0800007F is left out of its own range. That leaves 0x40 application bytes
  // and 0x3C bytes of fill 00, 124 bytes in all, the count verify prints.
  std::string covered = Application() + std::string(0x3C, '\0');
  const std::string crc = CrcOf("CRC-32/MPEG-2", covered);
  EXPECT_EQ(run.err, "0x0800007C: CRC-32/MPEG-2 over 0x08000000..0x0800007F without the field = " + crc + "\n");

  const std::vector<std::string> verify = {"checksum",          "verify", out, "--algorithm", "crc-32/mpeg-2", "--range",
                                           "08000000..0800007F"};
  // Read big-endian, as it was written, the stored value equals the computed one and the status is
  // success.
  run = RunEn(Concat({verify, {"--at", "0800007C", "--endian", "BE"}}));
  EXPECT_EQ(run.status, kExitSuccess);
  EXPECT_EQ(run.out,
            "Address range: 08000000---0800007F\nBytes: 124\nFilled bytes: 60 (fill 00)\nAlgorithm: CRC-32/MPEG-2\n"
            "Stored (0800007C, big): " +
                crc + "\nComputed: " + crc + "\nMatch: yes\n");
  // Read the other way round, the stored value is another number.
  run = RunEn(Concat({verify, {"--at", "0800007C"}}));
  EXPECT_EQ(run.status, kExitDifferent);
  // Read little-endian, the eight digits reverse pair by pair, so AABBCCDD reads as DDCCBBAA.
  const std::string swapped = crc.substr(6, 2) + crc.substr(4, 2) + crc.substr(2, 2) + crc.substr(0, 2);
  EXPECT_NE(run.out.find("Stored (0800007C, little): " + swapped + "\nComputed: " + crc + "\nMatch: no\n"), std::string::npos);
  // With -q nothing is written to stdout.
  EXPECT_EQ(RunEn(Concat({verify, {"--at", "0800007C", "--endian", "big", "-q"}})).out, "");
}

TEST_F(ChecksumCommandTest, IdentifyFindsTheModelOfEachInsertedValue) {
  // Each model is paired with the byte order it is inserted in, and identify must report that
  // order.
  const std::pair<std::string, std::string> inserted[] = {
      {"CRC-32", "little"},        {"CRC-32/MPEG-2", "big"},      {"CRC-32/STM32", "little"}, {"CRC-32C", "little"},
      {"CRC-16/MODBUS", "little"}, {"CRC-16/CCITT-FALSE", "big"}, {"CRC-16/XMODEM", "big"},   {"CRC-8/SMBUS", "little"},
      {"CRC-64/XZ", "little"},     {"ADLER-32", "big"},
  };
  for (const auto& [name, order] : inserted) {
    const std::string out = dir.File("id.hex");
    // identify prints the canonical name, which can differ from the name given: CRC-32 prints as
    // CRC-32/ISO-HDLC.
    const std::string canonical = checksum::FindAlgorithm(name).algorithm->name();
    // The byte count of the model's check value is passed as --width, so identify reads the field
    // at that size.
    const std::size_t width = checksum::FindAlgorithm(name).algorithm->CheckValue().byteCount();
    ASSERT_EQ(
        RunEn(Concat({{"convert", bin, out, "--insert-checksum", name + ":08000000+40@08000040:" + order}, atFlash})).status,
        kExitSuccess)
        << name;
    // The range 08000000+40 is exactly the application, so the expected value is the model's
    // result over Application().
    const CliRun run =
        RunEn({"checksum", "identify", out, "--range", "08000000+40", "--at", "08000040", "--width", std::to_string(width)});
    EXPECT_EQ(run.status, kExitSuccess) << name;
    const std::string value = CrcOf(name, Application());
    // A hit line holds the canonical name, the value and the byte order, separated by two spaces.
    EXPECT_NE(run.out.find("\n" + canonical + "  " + value + "  " + order), std::string::npos) << name << ":\n" << run.out;
  }
  // A typed value reads as typed; no algorithm for a value: status 1.
  CliRun run = RunEn({"checksum", "identify", bin, "--value", "0x" + CrcOf("CRC-32", Application())});
  EXPECT_NE(run.out.find("CRC-32/ISO-HDLC  " + CrcOf("CRC-32", Application()) + "  as-given\n"), std::string::npos);
  // No algorithm gives this value over the image, so identify exits with kExitDifferent and says
  // so on stderr.
  run = RunEn({"checksum", "identify", bin, "--value", "0x0123456789ABCDEF0123"});
  EXPECT_EQ(run.status, kExitDifferent);
  EXPECT_EQ(run.err, "No algorithm gives the value\n");
}

TEST_F(ChecksumCommandTest, ConvertWritesFieldsInTheOrderGivenUnderTheOverwriteRules) {
  const std::string out = dir.File("out.bin");
  // A length, then a CRC that covers it and the application.
  CliRun run = RunEn({"convert", bin, out, "--stamp-length", "40", "--stamp", "44=0xBEEF:2:big", "--stamp-string", "46=v2:zero",
                      "--insert-checksum", "crc-32:0..4A@4C"});
  EXPECT_EQ(run.status, kExitSuccess) << run.err;
  // The expected first 0x4B bytes are the application, then the length 0x40 as four little-endian
  // bytes at 0x40, then BE EF at 0x44, then v2 and zeros up to 0x4A.
  const std::string head = Application() + std::string(
                                               "\x40\0\0\0\xBE\xEF"
                                               "v2\0\0\0",
                                               11);
  const std::string written = test::ReadFile(out);
  // The file ends with the last CRC byte at 0x4F. Byte 0x4B, between the string and the CRC, is
  // not compared.
  ASSERT_EQ(written.size(), 0x50u);
  EXPECT_EQ(written.substr(0, 0x4B), head);
  // The CRC over 0..4A includes the stamps, so the fields must be written in the order given. It
  // is stored little-endian at 0x4C.
  const std::uint32_t crc = static_cast<std::uint32_t>(std::stoul(CrcOf("CRC-32", head), nullptr, 16));
  EXPECT_EQ(written.substr(0x4C), std::string({static_cast<char>(crc), static_cast<char>(crc >> 8), static_cast<char>(crc >> 16),
                                               static_cast<char>(crc >> 24)}));

  // Over defined bytes: refused, the output untouched; then allowed by a placeholder or force.
  const std::string stamped = dir.File("stamped.bin");
  // 3C=1 would write four bytes at 0x3C over the last application bytes 13 20 2D 3A.
  run = RunEn({"convert", bin, stamped, "--stamp", "3C=1"});
  EXPECT_EQ(run.status, kExitFailure);
  EXPECT_EQ(run.err, "duomira-cli: the 4-byte field at 0x0000003C would overwrite defined bytes (" + std::string("13 20 2D 3A") +
                         "); declare them with --placeholder or use --force\n");
  // The refusal comes before anything is written, so the output file does not exist.
  EXPECT_FALSE(std::filesystem::exists(test::PathOf(stamped)));
  // The placeholder is those four bytes read as a little-endian number. Once declared, they may be
  // overwritten.
  EXPECT_EQ(RunEn({"convert", bin, stamped, "--stamp", "3C=1", "--placeholder", "0x3A2D2013"}).status, kExitSuccess);
  EXPECT_EQ(RunEn({"convert", bin, stamped, "--stamp", "3C=1", "--force", "-q"}).err, "");
  // The stamped value 1 is written as four little-endian bytes.
  EXPECT_EQ(test::ReadFile(stamped).substr(0x3C), std::string("\1\0\0\0", 4));

  for (const auto& [option, value, reason] : std::vector<std::tuple<std::string, std::string, std::string>>{
           {"--insert-checksum", "CRC-32@", "'' is not a hexadecimal address"},
           {"--insert-checksum", "CRC-32:0..4", "an insertion is NAME:RANGE@ADDR[:big|little]"},
           {"--insert-checksum", "CRC-99:0..4@10", "unknown algorithm \"CRC-99\""},
           {"--stamp", "10=length:3", "a width is 1, 2, 4 or 8 (bytes)"},
           {"--stamp", "10=zz", "'zz' is no hexadecimal number, length, lowest or highest"},
           {"--stamp-length", "10:x", "a width is 1, 2, 4 or 8 (bytes)"},
           {"--placeholder", "G", "a placeholder is hexadecimal, with or without 0x, at most 64 digits"},
       }) {
    // Each run adds a valid --stamp 100=1 beside the faulty option. The message names the value,
    // the option and the reason.
    run = RunEn({"convert", bin, stamped, option, value, "--stamp", "100=1"});
    EXPECT_EQ(run.status, kExitFailure) << value;
    EXPECT_EQ(run.err.substr(0, run.err.find('\n')), "duomira-cli: invalid value '" + value + "' for " + option + ": " + reason);
  }
}

TEST_F(ChecksumCommandTest, TheFillOfAHexInputCountsWhereAChecksumIsInserted) {
  const std::string out = dir.File("gap-crc.hex");
  // With no range given, the insertion covers 2..7, the lowest to the highest defined address, and
  // the gap counts as FF.
  CliRun run = RunEn({"convert", hex, out, "--fill", "FF", "--insert-checksum", "CRC-16/XMODEM@8:big"});
  EXPECT_EQ(run.status, kExitSuccess) << run.err;
  EXPECT_EQ(run.err, "0x00000008: CRC-16/XMODEM over 0x00000002..0x00000007 = " +
                         CrcOf("CRC-16/XMODEM", "\xA1\xA2\xFF\xFF\xB1\xB2") + "\n");
  // Without an insertion, a HEX output keeps refusing a fill it has no use for.
  run = RunEn({"convert", hex, out, "--fill", "FF"});
  EXPECT_EQ(run.status, kExitFailure);
}

TEST_F(ChecksumCommandTest, SubcommandsHaveTheirOwnHelp) {
  CliRun run = RunEn({"checksum", "verify", "--help"});
  // Only the usage line is compared.
  EXPECT_EQ(run.out.substr(0, run.out.find('\n')), "usage: duomira-cli checksum verify FILE [OPTION]...");
  // help takes the subcommand as one argument, with the space inside it.
  run = test::RunCliWith({"help", "checksum identify"});
  EXPECT_EQ(run.out.substr(0, run.out.find('\n')), "usage: duomira-cli checksum identify FILE [OPTION]...");
  // The program's help lists them among the commands.
  EXPECT_NE(RunEn({"--help"}).out.find("  checksum verify "), std::string::npos);
}

}  // namespace
}  // namespace duomira::cli
