#include <gtest/gtest.h>

#include <filesystem>

#include "platform/folders.h"
#include "support/temp_dir.h"

// Windows paths: both separators, drive letters, Chinese folder names.

namespace duomira::platform {
namespace {

TEST(FolderOfWindowsTest, BackslashesAndDrives) {
  const std::pair<std::string, std::string> cases[] = {
      {"C:\\Program Files\\Duomira\\Duomira.ini", "C:\\Program Files\\Duomira"},
      {"C:\\Duomira.ini", "C:\\"},
      {"C:/Duomira.ini", "C:/"},
      {"C:Duomira.ini", "C:"},
      {"D:\\fw\\build/out.hex", "D:\\fw\\build"},
      {"\\\\server\\share\\fw.hex", "\\\\server\\share"},
      {"\\fw.hex", "\\"},
      {"固件\\版本.hex", "固件"},
  };
  for (const auto& [path, folder] : cases) EXPECT_EQ(FolderOf(path), folder) << path;
}

TEST(CreateFoldersWindowsTest, ChineseNamesWithEitherSeparator) {
  test::TempDir dir;
  const std::string deep = dir.File("配置") + "\\多米拉/更多";
  CreateFolders(deep);
  EXPECT_TRUE(std::filesystem::is_directory(test::PathOf(deep)));
  EXPECT_TRUE(IsWritableFolder(deep));
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"配置"});
}

}  // namespace
}  // namespace duomira::platform
