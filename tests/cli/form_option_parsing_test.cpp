/*
 * Runs the command-line program on a small Intel HEX image and checks how the per-form options
 * shape its work. It covers which bytes each output form writes, when a UF2 output needs a family,
 * and what info reports for UF2 and DfuSe files. It also covers which option values are refused
 * and which options are refused for a file of another form. The fixture writes the HEX file once
 * per test into a temporary directory, and each case passes its path to RunCliWith with its own
 * arguments. Failures are checked on the first line of stderr only, which holds the message after
 * the program's name.
 */
#include "cli/form_option_parsing.h"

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

class FormOptionsTest : public ::testing::Test {
 protected:
  test::TempDir dir;
  // Four bytes, 11 22 33 44, at address 0, then an end record; every expected fragment below is
  // these bytes laid out by one form.
  const std::string hex =
      dir.Write("fw.hex", test::HexText({test::DataRecord(0x0000, {0x11, 0x22, 0x33, 0x44}), test::kEndRecord}));
};

TEST_F(FormOptionsTest, EachFormWrittenWithItsOptions) {
  // Worked values: the family 0x68ed2b88 appears in the UF2 file low byte first, as 88 2B ED 68.
  // The device 1209:0001 appears as the PID then the VID, each low byte first (01 00 09 12). With
  // 16-bit little-endian vmem words, 11 22 33 44 become 2211 4433.
  const struct {
    std::vector<std::string> options;
    std::string file;
    std::string expected;  // a part of the file
  } cases[] = {
      {{"--to", "uf2", "--uf2-family", "samd21"},
       "a.uf2",
       std::string("\x00\x20\x00\x00", 4) + "\x00\x00\x00\x00" /* flags, target */},
      {{"--to", "uf2", "--uf2-family", "0x68ed2b88"}, "b.uf2", "\x88\x2B\xED\x68"},
      {{"--to", "dfuse", "--dfuse-device", "1209:0001"}, "c.dfu", std::string("\x01\x00\x09\x12\x1A\x01UFD", 9)},
      {{"--to", "vmem", "--vmem-word", "16", "--vmem-order", "little"}, "d.vmem", "@00000000 2211 4433\r\n"},
      {{"--to", "vmem"}, "e.mem", "@00000000 11223344\r\n"},
      {{"--to", "ti-txt"}, "f.txt", "@0000\r\n11 22 33 44\r\nq\r\n"},
      {{"--to", "c-array", "--c-array", "filled"}, "g.c", "const uint8_t g[4] = {\r\n  0x11, 0x22, 0x33, 0x44,\r\n};"},
      {{"--to", "hexdump"}, "h.txt", "00000000  11 22 33 44"},
  };
  // Every case converts the same input, so a fragment is found only if that case's options were
  // honoured; find rather than equality keeps the rest of the file out of the check.
  for (const auto& c : cases) {
    std::vector<std::string> args = {"convert", hex, dir.File(c.file)};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const CliRun run = RunCliWith(args);
    EXPECT_EQ(run.status, kExitSuccess) << c.file << run.err;
    EXPECT_NE(test::ReadFile(dir.File(c.file)).find(c.expected), std::string::npos) << c.file;
  }
}

// Reading a UF2 file keeps its family, so that writing UF2 again needs no option; a file
// without one does.
TEST_F(FormOptionsTest, AUf2FileNeedsAFamily) {
  // A HEX input carries no family, so a UF2 output without --uf2-family fails and names the input
  // as the reason.
  CliRun run = RunCliWith({"convert", hex, dir.File("out.uf2"), "--to", "uf2"});
  EXPECT_EQ(run.status, kExitFailure);
  EXPECT_EQ(run.err.substr(0, run.err.find('\n')),
            "duomira-cli: a UF2 output needs --uf2-family: " + hex + " names no UF2 family");
  const std::string uf2 = dir.Write("in.uf2", test::Uf2Sequence(0xADA52840, 0x26000, 2));
  // Here the family comes from the UF2 input; the byte-for-byte equality shows that a UF2 file
  // read and written again comes out unchanged.
  run = RunCliWith({"convert", uf2, dir.File("out.uf2"), "--to", "uf2"});
  EXPECT_EQ(run.status, kExitSuccess) << run.err;
  EXPECT_EQ(test::ReadFile(dir.File("out.uf2")), test::ReadFile(uf2));
}

// info says which UF2 family a file was read for and which device a DfuSe file names.
TEST_F(FormOptionsTest, InfoTellsTheFamilyAndTheDevice) {
  // Two UF2 sequences with different families in one file; --uf2-family picks which one is read,
  // and info names it: 0xADA52840 for nrf52840, 0xE48BFF56 for rp2040.
  const std::string uf2 = dir.Write("two.uf2", test::Uf2Sequence(0xE48BFF56, 0, 1) + test::Uf2Sequence(0xADA52840, 0x26000, 1));
  CliRun run = RunCliWith({"info", uf2, "--uf2-family", "nrf52840"});
  EXPECT_EQ(run.status, kExitSuccess) << run.err;
  // The default report is in Chinese; the text is cut before the byte-count line, so only the
  // file, format and family lines are compared.
  EXPECT_EQ(run.out.substr(0, run.out.find("字节数")), "文件: " + uf2 + "\n格式: UF2\nUF2家族: 0xADA52840 (NRF52840)\n");
  run = RunCliWith({"info", uf2, "--uf2-family", "rp2040", "--report", "json"});
  EXPECT_NE(run.out.find("\"format\": \"uf2\",\n  \"uf2Family\": \"0xE48BFF56\",\n"), std::string::npos) << run.out;

  const std::string dfu = dir.File("out.dfu");
  // ASSERT stops the test if the DfuSe file cannot be made, since info below reads it.
  ASSERT_EQ(RunCliWith({"convert", hex, dfu, "--to", "dfuse", "--dfuse-device", "1209:0001"}).status, kExitSuccess);
  // --lang en makes the labels English, so the device line can be matched as written.
  run = RunCliWith({"info", dfu, "--lang", "en"});
  EXPECT_NE(run.out.find("Format: DfuSe\nDFU device: 1209:0001 FFFF\n"), std::string::npos) << run.out;
}

TEST_F(FormOptionsTest, ValuesThatCannotBeUsed) {
  const std::string family =
      "a UF2 family is its ID in hexadecimal, 0 to FFFFFFFF, with or without 0x, or a common name such as RP2040, "
      "SAMD51 or NRF52840";
  // 0x100000000 is one past FFFFFFFF, 256 one past 255 and 10000 one past FFFF, so each range is
  // tried just past its top; -1 shows that the alternate setting takes no sign.
  const struct {
    std::vector<std::string> options;
    std::string problem;
  } cases[] = {
      {{"--uf2-family", "rp2041"}, "invalid value 'rp2041' for --uf2-family: " + family},
      {{"--uf2-family", "0x100000000"}, "invalid value '0x100000000' for --uf2-family: " + family},
      {{"--dfuse-target", "256"}, "invalid value '256' for --dfuse-target: an alternate setting is decimal, 0 to 255"},
      {{"--dfuse-target", "-1"}, "invalid value '-1' for --dfuse-target: an alternate setting is decimal, 0 to 255"},
      {{"--dfuse-device", "0483"},
       "invalid value '0483' for --dfuse-device: a device is VID:PID, each hexadecimal 0 to FFFF, such as 0483:DF11"},
      {{"--dfuse-device", "10000:1"},
       "invalid value '10000:1' for --dfuse-device: a device is VID:PID, each hexadecimal 0 to FFFF, such as 0483:DF11"},
      {{"--vmem-word", "12"}, "invalid value '12' for --vmem-word: choose 8, 16, 32 or 64"},
      {{"--vmem-order", "middle"}, "invalid value 'middle' for --vmem-order: choose big or little"},
      {{"--c-array", "one"}, "invalid value 'one' for --c-array: choose runs or filled"},
  };
  for (const auto& c : cases) {
    // --uf2-family would also be refused for a HEX-to-HEX convert, yet the expected message is the
    // one about its value, so values are checked before the form the option applies to.
    std::vector<std::string> args = {"convert", hex, dir.File("out"), "--to", "hex"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const CliRun run = RunCliWith(args);
    EXPECT_EQ(run.status, kExitFailure);
    EXPECT_EQ(run.err.substr(0, run.err.find('\n')), "duomira-cli: " + c.problem);
  }
  // compare takes the options of each file with its number.
  const CliRun run = RunCliWith({"compare", hex, hex, "--vmem-word2", "7"});
  EXPECT_EQ(run.err.substr(0, run.err.find('\n')), "duomira-cli: invalid value '7' for --vmem-word2: choose 8, 16, 32 or 64");
}

// A form's option for a file of another form is refused with what the file is, as --base
// is for a HEX file; --lenient wherever no input is HEX.
TEST_F(FormOptionsTest, AnOptionOfAnotherForm) {
  const std::string uf2 = dir.Write("in.uf2", test::Uf2Sequence(0xADA52840, 0x26000, 1));
  const struct {
    std::vector<std::string> args;
    std::string problem;
  } cases[] = {
      {{"compare", hex, uf2, "--uf2-family1", "rp2040"}, "--uf2-family1 applies to a UF2 input; FILE1 is HEX"},
      {{"info", uf2, "--vmem-order", "little"}, "--vmem-order applies to a Verilog input; FILE is UF2"},
      {{"convert", hex, dir.File("o.hex"), "--uf2-family", "rp2040"},
       "--uf2-family applies to a UF2 input or a UF2 output; INPUT is HEX and the output is HEX"},
      {{"convert", hex, dir.File("o.hex"), "--dfuse-device", "1209:0001"},
       "--dfuse-device applies to a DfuSe output; the output is HEX"},
      {{"convert", hex, dir.File("o.bin"), "--c-array", "filled"}, "--c-array applies to a C Array output; the output is BIN"},
      {{"dump", uf2, "--dfuse-target", "0"}, "--dfuse-target applies to a DfuSe input; FILE is UF2"},
      {{"compare", uf2, uf2, "--lenient"}, "--lenient applies to a HEX input; FILE1 is UF2 and FILE2 is UF2"},
  };
  // The message names the forms the option applies to, then the form of each file it could apply
  // to: the one file for info or dump, the numbered file for compare, and both input and output
  // for a convert option that fits either. Unnumbered --lenient is refused only when no input is
  // HEX, so both files are listed.
  for (const auto& c : cases) {
    const CliRun run = RunCliWith(c.args);
    EXPECT_EQ(run.status, kExitFailure) << c.problem;
    EXPECT_EQ(run.err.substr(0, run.err.find('\n')), "duomira-cli: " + c.problem);
  }
  // Each option where its form is: the family of the output, the order of the second file.
  EXPECT_EQ(RunCliWith({"convert", hex, dir.File("o.uf2"), "--uf2-family", "rp2040"}).status, kExitSuccess);
  // --uf2-family1 fits FILE1, which is UF2, and --lenient is accepted because FILE2 is HEX;
  // kExitDifferent shows that the comparison ran instead of being refused.
  EXPECT_EQ(RunCliWith({"compare", uf2, hex, "--uf2-family1", "nrf52840", "--lenient"}).status, kExitDifferent);
}

}  // namespace
}  // namespace duomira::cli
