#include "platform/file_replace.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "file_replace_checks.h"
#include "platform/cancellation.h"
#include "platform/platform_error.h"
#include "support/temp_dir.h"

namespace duomira::platform {
namespace {

namespace fs = std::filesystem;

TEST(ReplaceFileContentsTest, TargetsThatCannotBeCreatedStayAsTheyWere) {
  test::TempDir dir;
  const std::string readOnly = dir.Write("ro.bin", "keep");
  fs::permissions(readOnly, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  fs::create_directory(dir.File("folder"));
  // The detail names the file, or the folder that is missing, and the reason.
  const std::pair<std::string, std::string> cases[] = {
      {readOnly, readOnly + ": is read-only"},
      {dir.File("folder"), dir.File("folder") + ": is a directory"},
      {dir.File("missing/out.bin"), dir.File("missing/") + ": No such file or directory"},
  };
  for (const auto& [target, detail] : cases) ExpectError(target, "new", "Cannot create file " + target, detail);
  ExpectError("", "new", "Cannot create file ");
  EXPECT_EQ(test::ReadFile(readOnly), "keep");
  EXPECT_TRUE(fs::is_directory(dir.File("folder")));
  EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"folder", "ro.bin"}));
}

TEST(ReplaceFileContentsTest, ContentInPartsArrivesWholeAndInOrder) {
  test::TempDir dir;
  const std::string target = dir.Write("fw.hex", "old");
  ReplaceFileContents(target, [](ContentSink& sink) {
    for (const char* part : {"one ", "", "two ", "three"}) sink.Write(Bytes(part));
  });
  EXPECT_EQ(test::ReadFile(target), "one two three");
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"fw.hex"});
}

TEST(ReplaceFileContentsTest, AProducerThatFailsLeavesTheOldFileAndNoTemporaryFile) {
  test::TempDir dir;
  const std::string target = dir.Write("fw.hex", "old");
  EXPECT_THROW(ReplaceFileContents(target,
                                   [](ContentSink& sink) {
                                     sink.Write(Bytes("half of it"));
                                     throw PlatformError::StreamReadError();
                                   }),
               PlatformError);
  EXPECT_EQ(test::ReadFile(target), "old");
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"fw.hex"});
}

// A save asked to stop, as the window's cancel button asks it, ends at its next block and
// leaves the target as it was.
TEST(ReplaceFileContentsTest, AWriteAskedToStopLeavesTheOldFileAndNoTemporaryFile) {
  test::TempDir dir;
  const std::string target = dir.Write("fw.hex", "old");
  std::atomic<bool> stop{false};
  const CancellationScope scope(stop);
  EXPECT_THROW(ReplaceFileContents(target,
                                   [&stop](ContentSink& sink) {
                                     sink.Write(Bytes("a first block"));
                                     stop = true;
                                     sink.Write(Bytes("the next one"));
                                   }),
               Cancelled);
  EXPECT_EQ(test::ReadFile(target), "old");
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"fw.hex"});
}

}  // namespace
}  // namespace duomira::platform
