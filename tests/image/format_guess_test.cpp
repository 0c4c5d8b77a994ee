#include "image/format_guess.h"

#include <gtest/gtest.h>

#include <string>

#include "support/elf_files.h"
#include "support/hex_records.h"
#include "support/srec_records.h"

namespace duomira::image {
namespace {

std::span<const std::uint8_t> Bytes(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

TEST(FormatGuessTest, TheFirstLineTellsTextFromBytes) {
  test::ElfFile elf(false, false);
  elf.Add(test::ElfFile::Section{".text", 1, 0x2, 0, elf.Append({1}), 1});
  const struct {
    std::string content;
    FileFormat format;
  } cases[] = {
      {elf.Bytes(), FileFormat::kElf},
      {test::HexText({test::DataRecord(0, {1, 2}), test::kEndRecord}), FileFormat::kHex},
      {":00000001FF", FileFormat::kHex},
      {":02000200a1a2b9\n", FileFormat::kHex},  // lower case, as peers write it
      {test::HexText({test::SrecRecord(0, 0, {'x'}), test::SrecRecord(1, 0, {1})}), FileFormat::kSrec},
      {"s1040000fa\r", FileFormat::kBin},  // the type letter is upper case in every S-record
      {"", FileFormat::kBin},
      {":0000", FileFormat::kBin},            // too short for a record
      {":10 0000 00\r\n", FileFormat::kBin},  // a blank is no digit
      {" :00000001FF", FileFormat::kBin},     // nor stands anything before the colon
      {"SX040000FA", FileFormat::kBin},
      {std::string("\x7F"
                   "ELX",
                   4),
       FileFormat::kBin},
      {std::string("\x00\x01\x02", 3), FileFormat::kBin},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatByLook(Bytes(c.content)).format, c.format) << c.content;
}

}  // namespace
}  // namespace duomira::image
