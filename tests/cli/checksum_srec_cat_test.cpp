// Checks the checksums that convert inserts against those srec_cat (package srecord) writes
// with the same model at the same place: its CRC-32, its CRC-16 variants and its checksum
// filters, over an image with a gap filled with FF, the field inside the filled region and
// after it. The two outputs, written as BIN, must be the same file.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/hex_records.h"
#include "support/peer_tools.h"
#include "support/temp_dir.h"

namespace duomira::cli {
namespace {

using test::RunTool;

struct Agreement {
  std::vector<std::string> filter;  // srec_cat's, the address and width appended where it needs them
  std::string insertion;            // ours
};

TEST(ChecksumSrecCatTest, InsertedValuesMatchSrecCats) {
  if (!test::OnPath("srec_cat")) GTEST_SKIP() << "srec_cat is not installed";
  test::TempDir dir;
  // 0x1000 to 0x10FF and 0x1200 to 0x127F defined, the gap between them undefined.
  std::vector<std::string> records = {test::LinearAddressRecord(0)};
  for (std::uint32_t at = 0x1000; at < 0x1280; at += 0x10) {
    if (at >= 0x1100 && at < 0x1200) continue;
    std::vector<std::uint8_t> data(0x10);
    for (std::size_t k = 0; k < data.size(); ++k) data[k] = static_cast<std::uint8_t>((at + k) * 37 >> 3);
    records.push_back(test::DataRecord(static_cast<std::uint16_t>(at), data));
  }
  records.push_back(test::kEndRecord);
  const std::string input = dir.Write("in.hex", test::HexText(records));

  // srec_cat fills 0x1000..0x12FF with FF and writes its value after it, at 0x1300.
  const Agreement agreements[] = {
      {{"-crc32-l-e", "0x1300"}, "CRC-32:1000..12FF@1300"},
      {{"-crc32-b-e", "0x1300"}, "CRC-32:1000..12FF@1300:big"},
      {{"-crc16-b-e", "0x1300", "-broken"}, "CRC-16/CCITT-FALSE:1000..12FF@1300:big"},
      {{"-crc16-l-e", "0x1300", "-xmodem"}, "CRC-16/XMODEM:1000..12FF@1300"},
      // srec_cat's CRC-16 without a variant is the augmented CCITT one.
      {{"-crc16-b-e", "0x1300"}, "CRC-16/SPI-FUJITSU:1000..12FF@1300:big"},
      {{"-checksum-pos-l-e", "0x1300", "4"}, "SUM-32:1000..12FF@1300"},
      {{"-checksum-neg-b-e", "0x1300", "2"}, "SUM-16/NEG:1000..12FF@1300:big"},
      {{"-checksum-neg-l-e", "0x1300", "1"}, "SUM-8/NEG:1000..12FF@1300"},
      {{"-adler32-b-e", "0x1300"}, "ADLER-32:1000..12FF@1300:big"},
  };
  for (const Agreement& agreement : agreements) {
    std::vector<std::string> command = {"srec_cat", input, "-intel", "-fill", "0xFF", "0x1000", "0x1300"};
    command.insert(command.end(), agreement.filter.begin(), agreement.filter.end());
    const std::string theirs = dir.File("theirs.bin");
    command.insert(command.end(), {"-o", theirs, "-binary"});
    const test::ToolResult tool = RunTool(dir, command);
    ASSERT_TRUE(tool.CleanSuccess()) << agreement.insertion << ": " << tool;

    // Ours counts the fill in the value without defining it; the BIN output writes it.
    const std::string ours = dir.File("ours.bin");
    const test::CliRun run =
        test::RunCliWith({"convert", input, ours, "--fill", "FF", "--base", "0", "--insert-checksum", agreement.insertion, "-q"});
    ASSERT_EQ(run.status, 0) << agreement.insertion << ": " << run.err;
    // Both BIN files start at address 0; below the image srec_cat leaves zeros, ours the fill.
    const std::string theirBytes = test::ReadFile(theirs);
    const std::string ourBytes = test::ReadFile(ours);
    ASSERT_GE(theirBytes.size(), 0x1000u) << agreement.insertion;
    EXPECT_TRUE(test::SameBytes(agreement.insertion, theirBytes.substr(0x1000), ourBytes.substr(0x1000)));
  }
}

}  // namespace
}  // namespace duomira::cli
