#include "image/c_array_writer.h"

#include <gtest/gtest.h>

#include <string>

#include "support/hex_records.h"
#include "support/images.h"
#include "support/temp_dir.h"

namespace duomira::image {
namespace {

std::string Text(const FirmwareImage& image, CArrayLayout layout, bool header = false) {
  return test::AsString(FormatCArrayText(image, "fw", layout, header).bytes());
}

TEST(CArrayWriterTest, AnArrayPerRunWithItsAddressAndLength) {
  const FirmwareImage image = test::ImageOf({{0x08000000, test::Sequence(0, 17)}, {0x08000020, {0xFF}}});
  EXPECT_EQ(Text(image, CArrayLayout::kRuns),
            "#include <stdint.h>\r\n"
            "\r\n"
            "const uint32_t fw_0_address = 0x08000000u;\r\n"
            "const uint32_t fw_0_length = 17u;\r\n"
            "const uint8_t fw_0[17] = {\r\n"
            "  0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F,\r\n"
            "  0x10,\r\n"
            "};\r\n"
            "\r\n"
            "const uint32_t fw_1_address = 0x08000020u;\r\n"
            "const uint32_t fw_1_length = 1u;\r\n"
            "const uint8_t fw_1[1] = {\r\n"
            "  0xFF,\r\n"
            "};\r\n"
            "\r\n");
}

// One array from the lowest to the highest address, the fill in the gaps; a header makes it
// static and guarded.
TEST(CArrayWriterTest, OneFilledArrayInAHeader) {
  const FirmwareImage image = test::ImageOf({{0x10, {1, 2}}, {0x14, {3}}}, FileFormat::kHex, 0xEE);
  EXPECT_EQ(Text(image, CArrayLayout::kFilled, true),
            "#ifndef FW_H\r\n"
            "#define FW_H\r\n"
            "\r\n"
            "#include <stdint.h>\r\n"
            "\r\n"
            "static const uint32_t fw_address = 0x00000010u;\r\n"
            "static const uint32_t fw_length = 5u;\r\n"
            "static const uint8_t fw[5] = {\r\n"
            "  0x01, 0x02, 0xEE, 0xEE, 0x03,\r\n"
            "};\r\n"
            "\r\n"
            "#endif\r\n");
  EXPECT_EQ(Text(FirmwareImage(), CArrayLayout::kFilled), "#include <stdint.h>\r\n\r\n");
}

TEST(CArrayWriterTest, TheFileNameGivesTheArrayName) {
  const std::pair<std::string, std::string> cases[] = {
      {"fw.c", "fw"},  {"out/app-v1.2.h", "app_v1_2"}, {"C:\\fw\\boot.C", "boot"}, {"2nd stage.c", "image_2nd_stage"},
      {".c", "image"}, {"固件.c", "______"},
  };
  for (const auto& [file, name] : cases) EXPECT_EQ(CArrayName(file), name) << file;
}

TEST(CArrayWriterTest, AHeaderFileIsWrittenAsAHeader) {
  const test::TempDir dir;
  const FirmwareImage image = test::ImageOf({{0, {1}}});
  SaveCArrayFile(image, dir.File("boot.H"), CArrayLayout::kRuns);
  EXPECT_EQ(test::ReadFile(dir.File("boot.H")),
            test::AsString(FormatCArrayText(image, "boot", CArrayLayout::kRuns, true).bytes()));
}

}  // namespace
}  // namespace duomira::image
