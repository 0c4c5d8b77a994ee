#include "image/ti_txt_writer.h"

#include <gtest/gtest.h>

#include <string>

#include "support/hex_records.h"
#include "support/images.h"
#include "support/temp_dir.h"

namespace duomira::image {
namespace {

// A section per run with the address in 4 digits, or at least 6 above 0xFFFF, 16 bytes a
// line, "q" at the end.
TEST(TiTxtWriterTest, SectionsOfSixteenBytesALine) {
  const FirmwareImage image = test::ImageOf(
      {{0xF000, test::Sequence(0, 17)}, {0xFFFE, {0xAB, 0xCD}}, {0x123456, {1}}, {0x08000000, {2}}, {0x10000000, {3}}});
  EXPECT_EQ(test::AsString(FormatTiTxtText(image).bytes()),
            "@F000\r\n"
            "00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F\r\n"
            "10\r\n"
            "@FFFE\r\n"
            "AB CD\r\n"
            "@123456\r\n"
            "01\r\n"
            "@8000000\r\n"
            "02\r\n"
            "@10000000\r\n"
            "03\r\n"
            "q\r\n");
  EXPECT_EQ(test::AsString(FormatTiTxtText(FirmwareImage()).bytes()), "q\r\n");
}

TEST(TiTxtWriterTest, TheFileHoldsTheText) {
  const test::TempDir dir;
  const FirmwareImage image = test::ImageOf({{0x10, {1, 2}}});
  SaveTiTxtFile(image, dir.File("fw.txt"));
  EXPECT_EQ(test::ReadFile(dir.File("fw.txt")), test::AsString(FormatTiTxtText(image).bytes()));
}

}  // namespace
}  // namespace duomira::image
