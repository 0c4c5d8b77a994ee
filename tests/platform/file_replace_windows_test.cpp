#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "file_replace_checks.h"
#include "platform/file_replace.h"
#include "platform/wide_text.h"
#include "support/temp_dir.h"

// What only Windows shows: file attributes, files held open by other programs, and names
// that reach the system as UTF-16.

namespace duomira::platform {
namespace {

DWORD AttributesOf(const std::string& file) { return ::GetFileAttributesW(test::PathOf(file).c_str()); }

void AddAttributes(const std::string& file, DWORD attributes) {
  ASSERT_TRUE(::SetFileAttributesW(test::PathOf(file).c_str(), AttributesOf(file) | attributes)) << file;
}

TEST(ReplaceFileContentsWindowsTest, AReadOnlyTargetStaysUntouched) {
  test::TempDir dir;
  const std::string target = dir.Write("fw.hex", "keep");
  AddAttributes(target, FILE_ATTRIBUTE_READONLY);
  ExpectError(target, "new", "Cannot create file " + target);
  EXPECT_EQ(test::ReadFile(target), "keep");
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"fw.hex"});
  ::SetFileAttributesW(test::PathOf(target).c_str(), FILE_ATTRIBUTE_NORMAL);  // so that the folder can go
}

TEST(ReplaceFileContentsWindowsTest, ATargetAnotherProgramHoldsWithoutSharingStaysUntouched) {
  test::TempDir dir;
  const std::string target = dir.Write("fw.hex", "keep");
  const HANDLE holder =
      ::CreateFileW(test::PathOf(target).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(holder, INVALID_HANDLE_VALUE);
  ExpectError(target, "new", "Cannot create file " + target);
  ::CloseHandle(holder);
  EXPECT_EQ(test::ReadFile(target), "keep");
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"fw.hex"});
}

TEST(ReplaceFileContentsWindowsTest, AReplacedFileKeepsItsAttributes) {
  test::TempDir dir;
  const std::string target = dir.Write("fw.hex", "old content that is longer");
  AddAttributes(target, FILE_ATTRIBUTE_HIDDEN);
  ReplaceFileContents(target, Bytes("new"));
  EXPECT_EQ(test::ReadFile(target), "new");
  EXPECT_NE(AttributesOf(target) & FILE_ATTRIBUTE_HIDDEN, 0u);
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"fw.hex"});
}

TEST(ReplaceFileContentsWindowsTest, ChineseNamesInAChineseFolder) {
  test::TempDir dir;
  ASSERT_TRUE(::CreateDirectoryW(test::PathOf(dir.File("固件")).c_str(), nullptr));
  const std::string target = dir.File("固件/版本二 v2.hex");
  ReplaceFileContents(target, Bytes("first"));
  EXPECT_EQ(test::ReadFile(target), "first");
  EXPECT_EQ(AttributesOf(target) & FILE_ATTRIBUTE_HIDDEN, 0u);  // as the temporary file was
  ReplaceFileContents(target, Bytes("second"));
  EXPECT_EQ(test::ReadFile(target), "second");
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"固件"});
  EXPECT_TRUE(::DeleteFileW(test::PathOf(target).c_str()));  // under exactly its UTF-16 name
}

// "\\dir\\fw.hex" names a file from the current drive's root, "C:fw.hex" one in drive C's
// current folder: both are saved where they name, with the temporary file beside them.
TEST(ReplaceFileContentsWindowsTest, NamesRelativeToTheCurrentDriveOrFolder) {
  test::TempDir dir;
  const std::wstring folder = test::PathOf(dir.File("")).wstring();
  ASSERT_GE(folder.size(), 3u);
  ASSERT_EQ(folder[1], L':');
  std::wstring previous(MAX_PATH, L'\0');
  previous.resize(::GetCurrentDirectoryW(MAX_PATH, previous.data()));
  ASSERT_TRUE(::SetCurrentDirectoryW(folder.c_str()));
  const std::string fromRoot = WideToUtf8(folder.substr(2)) + "root.hex";
  const std::string inDriveFolder = WideToUtf8(folder.substr(0, 2)) + "drive.hex";
  for (const char* content : {"first", "second"}) {
    ReplaceFileContents(fromRoot, Bytes(content));
    ReplaceFileContents(inDriveFolder, Bytes(content));
    EXPECT_EQ(test::ReadFile(dir.File("root.hex")), content);
    EXPECT_EQ(test::ReadFile(dir.File("drive.hex")), content);
  }
  ::SetCurrentDirectoryW(previous.c_str());
  EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"drive.hex", "root.hex"}));
}

}  // namespace
}  // namespace duomira::platform
