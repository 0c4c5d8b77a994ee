#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "child_process.h"
#include "support/hex_records.h"
#include "support/temp_dir.h"

namespace duomira::test {
namespace {

namespace fs = std::filesystem;

// duomira-cli handed paths that are no usable file: each ends at once with the system's
// message and exit status 2, creates nothing, and leaves what is there as it was.
class UnusablePathsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directory(dir_.File("folder"));
    fs::create_directory(dir_.File("folder.hex"));
  }

  void ExpectFailure(const std::vector<std::string>& args, const std::string& err) {
    const std::string command = ::testing::PrintToString(args);
    const std::vector<std::string> before = dir_.Entries();
    const ChildOutcome outcome = RunCli(args);
    EXPECT_TRUE(outcome.exited && outcome.status == 2) << command << ": " << ::testing::PrintToString(outcome);
    EXPECT_EQ(outcome.err, err) << command;
    EXPECT_EQ(outcome.out, "") << command;
    EXPECT_EQ(dir_.Entries(), before) << command;
  }

  TempDir dir_;
  const std::string hex_ = dir_.Write("fw.hex", HexText({DataRecord(0, {1, 2, 3}), kEndRecord}));
  const std::string out_ = dir_.File("out.bin");
};

TEST_F(UnusablePathsTest, EachGivesTheSystemsMessage) {
  const std::string missingFolder = dir_.File("missing/out.bin");
  const std::string folder = dir_.File("folder");
  const std::string folderHex = dir_.File("folder.hex");
  const struct {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {{"convert", hex_, missingFolder, "--to", "bin"},
       "Cannot create file " + missingFolder + "\n" + dir_.File("missing/") + ": No such file or directory\n"},
      {{"convert", hex_, folder, "--to", "hex"}, "Cannot create file " + folder + "\n" + folder + ": is a directory\n"},
      {{"convert", folderHex, out_, "--to", "bin"}, "文件1不存在！\n" + folderHex + ": is a directory\n"},
      {{"compare", hex_, folderHex}, "文件2不存在！\n" + folderHex + ": is a directory\n"},
      // A device is no file to read: it may never end, and opening some acts on them.
      {{"info", "/dev/null"}, "Cannot open file /dev/null\n/dev/null: is a character device\n"},
  };
  for (const auto& c : cases) ExpectFailure(c.args, c.err);
}

TEST_F(UnusablePathsTest, AnUnreadableInput) {
  if (::geteuid() == 0) GTEST_SKIP() << "the superuser reads any file: the permission-denied case is skipped";
  const std::string locked = dir_.Write("locked.hex", ReadFile(hex_));
  fs::permissions(locked, fs::perms::none);
  const std::string err = "Cannot open file " + locked + "\n" + locked + ": Permission denied\n";
  ExpectFailure({"convert", locked, out_, "--to", "bin"}, err);
  ExpectFailure({"compare", hex_, locked}, err);
}

}  // namespace
}  // namespace duomira::test
