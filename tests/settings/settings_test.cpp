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
  EXPECT_EQ(defaults.file1, "");
  EXPECT_EQ(defaults.fill2, "00");
  EXPECT_EQ(defaults.compare, 0);
  WriteSettings(path, defaults);
  EXPECT_EQ(test::ReadFile(path),
            "[Options]\r\nFile1=\r\nFile2=\r\nFormat1=0\r\nFormat2=0\r\nFill1=00\r\nFill2=00\r\nCompare=0\r\n"
            "Base1=0\r\nBase2=0\r\nFromLowest1=0\r\nFromLowest2=0\r\nLeft=221\r\nTop=177\r\nWidth=939\r\nHeight=559\r\n"
            "View=0\r\n");
}

TEST(SettingsTest, ValuesComeBackAsStored) {
  test::TempDir dir;
  const std::string path = dir.Write("Duomira.ini",
                                     "[Recent]\r\nA=1\r\n[Options]\r\nFormat1=7\r\nFormat2=-3\r\nFill1=zz\r\n"
                                     "Compare=abc\r\n");
  WindowSettings read = ReadSettings(path);
  EXPECT_EQ(read.format1, 7);
  EXPECT_EQ(read.format2, -3);
  EXPECT_EQ(read.fill1, "zz");
  EXPECT_EQ(read.fill2, "00");
  EXPECT_EQ(read.compare, 0);

  EXPECT_EQ(read.base1, "0");
  EXPECT_FALSE(read.fromLowest2);

  const WindowSettings written{"固件 v1.hex", "firmware/b.bin", 2, -1, "FF", "", 1, "0x08000000", "zz", true, false};
  WriteSettings(path, written);
  read = ReadSettings(path);
  EXPECT_EQ(read.file1, written.file1);
  EXPECT_EQ(read.file2, written.file2);
  EXPECT_EQ(read.format1, 2);
  EXPECT_EQ(read.format2, -1);
  EXPECT_EQ(read.fill1, "FF");
  EXPECT_EQ(read.fill2, "");
  EXPECT_EQ(read.compare, 1);
  EXPECT_EQ(read.base1, "0x08000000");
  EXPECT_EQ(read.base2, "zz");
  EXPECT_TRUE(read.fromLowest1);
  EXPECT_FALSE(read.fromLowest2);
  EXPECT_EQ(test::ReadFile(path).rfind("[Recent]\r\nA=1\r\n[Options]\r\nFormat1=2\r\nFormat2=-1\r\nFill1=FF\r\n"
                                       "Compare=1\r\nFile1=",
                                       0),
            0u);
}

}  // namespace
}  // namespace duomira::settings
