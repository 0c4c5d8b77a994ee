#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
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
    ASSERT_EQ(::mkfifo(fifo_.c_str(), 0600), 0);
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
  const std::string fifo_ = dir_.File("fifo.hex");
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
      {{"convert", hex_, missingFolder, "--to", "bin"}, "Cannot create file " + missingFolder + "\n"},
      {{"convert", hex_, folder, "--to", "hex"}, "Cannot create file " + folder + "\n"},
      {{"convert", folderHex, out_, "--to", "bin"}, "文件1不存在！\n"},
      {{"compare", hex_, folderHex}, "文件2不存在！\n"},
      // A FIFO without a writer would block a reader for good.
      {{"convert", fifo_, out_, "--to", "bin"}, "Cannot open file " + fifo_ + "\n"},
      {{"convert", fifo_, out_, "--to", "hex", "--format", "bin"}, "Cannot open file " + fifo_ + "\n"},
      {{"compare", hex_, fifo_}, "Cannot open file " + fifo_ + "\n"},
  };
  for (const auto& c : cases) ExpectFailure(c.args, c.err);
}

TEST_F(UnusablePathsTest, AnUnreadableInput) {
  if (::geteuid() == 0) GTEST_SKIP() << "the superuser reads any file: the permission-denied case is skipped";
  const std::string locked = dir_.Write("locked.hex", ReadFile(hex_));
  fs::permissions(locked, fs::perms::none);
  ExpectFailure({"convert", locked, out_, "--to", "bin"}, "Cannot open file " + locked + "\n");
  ExpectFailure({"compare", hex_, locked}, "Cannot open file " + locked + "\n");
}

// Renaming a file over a FIFO or a device node would put a regular file in its place.
TEST_F(UnusablePathsTest, ATargetThatIsNoRegularFileStaysWhatItIs) {
  const std::string readFifo = dir_.File("read.fifo");
  ASSERT_EQ(::mkfifo(readFifo.c_str(), 0600), 0);
  const int reader = ::open(readFifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  ExpectFailure({"convert", hex_, readFifo, "--to", "bin"}, "Cannot create file " + readFifo + "\n");
  ::close(reader);
  EXPECT_TRUE(fs::is_fifo(readFifo));

  const std::string device = dir_.File("null.bin");
  if (::mknod(device.c_str(), S_IFCHR | 0666, ::makedev(1, 3)) != 0) {
    GTEST_SKIP() << "making a device node needs root: the device case is skipped";
  }
  ExpectFailure({"convert", hex_, device, "--to", "hex"}, "Cannot create file " + device + "\n");
  EXPECT_TRUE(fs::is_character_file(device));
}

}  // namespace
}  // namespace duomira::test
