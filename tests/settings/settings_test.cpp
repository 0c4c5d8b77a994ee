#include "settings/settings.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace duomira::settings {
namespace {

TEST(SettingsTest, FirstRunGivesDefaultsAndWritesEveryKey) {
  test::TempDir dir;
  const std::string path = SettingsPath(dir.path().string());
  // As a path: on Windows "/" and "\\" are the same separator.
  EXPECT_EQ(test::PathOf(path), test::PathOf(dir.File("Duomira.ini")));
  const WindowSettings defaults = ReadSettings(path);
  EXPECT_EQ(defaults.blocks[0].file, "");
  EXPECT_EQ(defaults.blocks[1].fill, "00");
  EXPECT_EQ(defaults.compare, 0);
  EXPECT_EQ(defaults.language, "");
  EXPECT_FALSE(defaults.compareOnChange);
  EXPECT_FALSE(defaults.lenientHex);
  WriteSettings(path, defaults);
  EXPECT_EQ(test::ReadFile(path),
            "[Options]\r\nFile1=\r\nFile2=\r\nFormat1=0\r\nFormat2=0\r\nFill1=00\r\nFill2=00\r\nCompare=0\r\n"
            "Base1=0\r\nBase2=0\r\nFromLowest1=0\r\nFromLowest2=0\r\nOffset1=\r\nOffset2=\r\nCrop1=\r\nCrop2=\r\n"
            "Left=221\r\nTop=177\r\nWidth=939\r\nHeight=559\r\n"
            "View=0\r\nLanguage=\r\nCompareOnChange=0\r\nLenientHex=0\r\nSummaryChecksum=\r\n"
            "Symbols1=\r\nSymbols2=\r\nIgnore=\r\n");
}

TEST(SettingsTest, ValuesComeBackAsStored) {
  test::TempDir dir;
  const std::string path = dir.Write("Duomira.ini",
                                     "[Recent]\r\nA=1\r\n[Options]\r\nFormat1=7\r\nFormat2=-3\r\nFill1=zz\r\n"
                                     "Compare=abc\r\nLanguage=en\r\n");
  WindowSettings read = ReadSettings(path);
  EXPECT_EQ(read.blocks[0].format, 7);
  EXPECT_EQ(read.blocks[1].format, -3);
  EXPECT_EQ(read.blocks[0].fill, "zz");
  EXPECT_EQ(read.blocks[1].fill, "00");
  EXPECT_EQ(read.compare, 0);
  EXPECT_EQ(read.blocks[0].base, "0");
  EXPECT_FALSE(read.blocks[1].fromLowest);
  EXPECT_EQ(read.language, "en");

  WindowSettings written{
      {{{"固件 v1.hex", 2, "FF", "0x08000000", true, "-0x80000", "0x08000000+0x4000, 0x08010000..0x0801FFFF", "构建/v1.elf"},
        {"firmware/b.bin", -1, "", "zz", false}}},
      1};
  written.language = "zh";
  written.compareOnChange = true;
  written.lenientHex = true;
  written.summaryChecksum = "CRC-16/MODBUS";
  written.ignore = "sym:build_stamp, 0x08000000+4";
  WriteSettings(path, written);
  read = ReadSettings(path);
  for (std::size_t b = 0; b < 2; ++b) {
    EXPECT_EQ(read.blocks[b].file, written.blocks[b].file);
    EXPECT_EQ(read.blocks[b].format, written.blocks[b].format);
    EXPECT_EQ(read.blocks[b].fill, written.blocks[b].fill);
    EXPECT_EQ(read.blocks[b].base, written.blocks[b].base);
    EXPECT_EQ(read.blocks[b].fromLowest, written.blocks[b].fromLowest);
    EXPECT_EQ(read.blocks[b].offset, written.blocks[b].offset);
    EXPECT_EQ(read.blocks[b].crop, written.blocks[b].crop);
    EXPECT_EQ(read.blocks[b].symbols, written.blocks[b].symbols);
  }
  EXPECT_EQ(read.compare, 1);
  EXPECT_EQ(read.language, "zh");
  EXPECT_TRUE(read.compareOnChange);
  EXPECT_TRUE(read.lenientHex);
  EXPECT_EQ(read.summaryChecksum, "CRC-16/MODBUS");
  EXPECT_EQ(read.ignore, "sym:build_stamp, 0x08000000+4");
  EXPECT_EQ(test::ReadFile(path).rfind("[Recent]\r\nA=1\r\n[Options]\r\nFormat1=2\r\nFormat2=-1\r\nFill1=FF\r\n"
                                       "Compare=1\r\nLanguage=zh\r\nFile1=",
                                       0),
            0u);
}

}  // namespace
}  // namespace duomira::settings
