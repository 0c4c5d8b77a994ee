#include "platform/folders.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "support/ordinary_user.h"
#include "support/temp_dir.h"

namespace duomira::platform {
namespace {

namespace fs = std::filesystem;

TEST(FolderOfTest, TheFolderPartOfAPath) {
  const std::pair<std::string, std::string> cases[] = {
      {"/usr/bin/Duomira.ini", "/usr/bin"}, {"/Duomira.ini", "/"}, {"Duomira.ini", "."},
      {"a/b", "a"},                         {"a/b/", "a/b"},       {"", "."},
  };
  for (const auto& [path, folder] : cases) EXPECT_EQ(FolderOf(path), folder) << path;
}

TEST(IsWritableFolderTest, OnlyAFolderThatTakesNewFiles) {
  test::TempDir dir;
  const std::string file = dir.Write("file", "x");
  EXPECT_TRUE(IsWritableFolder(dir.path().string()));
  EXPECT_FALSE(IsWritableFolder(dir.File("missing")));
  EXPECT_FALSE(IsWritableFolder(file));
  EXPECT_FALSE(IsWritableFolder(""));

  const fs::perms readable = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                             fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;
  fs::permissions(dir.path(), readable | fs::perms::owner_write);
  fs::create_directory(dir.File("locked"));
  fs::permissions(dir.File("locked"), readable);
  const std::string locked = dir.File("locked");
  const auto seen = test::AsOrdinaryUser([&locked] { return IsWritableFolder(locked) ? "writable" : "locked"; });
  if (!seen) GTEST_SKIP() << test::kNoOrdinaryUser;
  EXPECT_EQ(*seen, "locked");
}

TEST(CreateFoldersTest, MakesTheMissingFoldersForTheOwnerOnly) {
  test::TempDir dir;
  const std::string deep = dir.File("config/duomira/more");
  CreateFolders(deep);
  for (const std::string& folder : {dir.File("config"), dir.File("config/duomira"), deep}) {
    struct stat info {};
    ASSERT_EQ(::stat(folder.c_str(), &info), 0) << folder;
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_mode & 07777, 0700u) << folder;
  }
  CreateFolders(deep);  // already there
  EXPECT_TRUE(fs::is_directory(deep));

  // Below a file nothing can be made; that is left for the write to report.
  const std::string file = dir.Write("file", "x");
  CreateFolders(file + "/sub");
  EXPECT_TRUE(fs::is_regular_file(file));
}

}  // namespace
}  // namespace duomira::platform
