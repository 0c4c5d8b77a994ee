#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "child_process.h"
#include "platform/platform_error.h"
#include "settings/settings.h"
#include "support/hex_records.h"
#include "support/temp_dir.h"

namespace duomira::test {
namespace {

namespace fs = std::filesystem;

const std::string kOldBin = "old BIN content";
const std::string kOldHex = HexText({DataRecord(0, {1, 2, 3}), kEndRecord});
const std::string kOldSettings = "[Options]\r\nFile1=old.hex\r\n";

// A HEX file of 256 KiB of data: its BIN form is 256 KiB, its HEX form about 700 KiB.
std::string LargeHexText() {
  std::string text;
  for (std::uint32_t address = 0; address < 0x40000; address += 16) {
    if (address % 0x10000 == 0) text += LinearAddressRecord(static_cast<std::uint16_t>(address >> 16)) + "\r\n";
    text += DataRecord(static_cast<std::uint16_t>(address), Sequence(static_cast<std::uint8_t>(address >> 4), 16)) + "\r\n";
  }
  return text + kEndRecord + "\r\n";
}

// Writers on a file system that runs out of room: a tmpfs of 1 MiB, mounted for the test
// (which needs root) and filled up to a given number of free bytes.
class FullDiskTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (::geteuid() != 0) GTEST_SKIP() << "mounting a small tmpfs to fill up needs root: the full-disk cases are skipped";
    fs::create_directory(disk_);
    if (::mount("duomira-full-disk", disk_.c_str(), "tmpfs", 0, "size=1m") != 0) {
      GTEST_SKIP() << "no tmpfs can be mounted here (" << std::strerror(errno) << "): the full-disk cases are skipped";
    }
    mounted_ = true;
    dir_.Write("disk/old.bin", kOldBin);
    dir_.Write("disk/old.hex", kOldHex);
    dir_.Write("disk/Duomira.ini", kOldSettings);
  }
  void TearDown() override {
    if (mounted_) ::umount2(disk_.c_str(), MNT_DETACH);
  }

  // Fills the disk, then frees `free` bytes again.
  void FillLeaving(std::size_t free) {
    const std::string filler = dir_.File("disk/filler");
    {
      std::ofstream file(filler, std::ios::binary);
      const std::string block(4096, 'f');
      while (file.write(block.data(), block.size()) && file.flush()) {
      }
    }
    fs::resize_file(filler, fs::file_size(filler) > free ? fs::file_size(filler) - free : 0);
  }

  // Every file byte for byte, and nothing new beside them.
  void ExpectTargetsAsTheyWere() const {
    EXPECT_EQ(ReadFile(dir_.File("disk/old.bin")), kOldBin);
    EXPECT_EQ(ReadFile(dir_.File("disk/old.hex")), kOldHex);
    EXPECT_EQ(ReadFile(settingsFile_), kOldSettings);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(disk_)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Duomira.ini", "filler", "old.bin", "old.hex"}));
  }

  TempDir dir_;
  const std::string disk_ = dir_.File("disk");
  const std::string settingsFile_ = dir_.File("disk/Duomira.ini");
  bool mounted_ = false;
};

TEST_F(FullDiskTest, ConversionsFailWithTheirMessageAndLeaveTheTargetAsItWas) {
  const std::string input = dir_.Write("input.hex", LargeHexText());
  // With some room left a write fails part way; with none at once.
  for (const std::size_t free : {64u << 10, 0u}) {
    FillLeaving(free);
    const struct {
      std::string target;
      const char* to;
    } conversions[] = {
        {dir_.File("disk/old.bin"), "bin"}, {dir_.File("disk/old.hex"), "hex"}, {dir_.File("disk/new.bin"), "bin"}};
    for (const auto& c : conversions) {
      const ChildOutcome outcome = RunCli({"convert", input, c.target, "--to", c.to});
      EXPECT_TRUE(outcome.exited && outcome.status == 2) << c.target << ": " << ::testing::PrintToString(outcome);
      EXPECT_EQ(outcome.err, "Stream write error\n" + c.target + ": No space left on device\n") << c.target;
    }
    ExpectTargetsAsTheyWere();
  }
}

TEST_F(FullDiskTest, TheSettingsFailWithTheirMessageAndStayAsTheyWere) {
  FillLeaving(0);
  try {
    settings::WriteSettings(settingsFile_, {{{{"固件.hex", 2, "FF"}, {"b.bin", 1, "00"}}}, 1});
    ADD_FAILURE() << "the settings were written on a full disk";
  } catch (const platform::PlatformError& error) {
    EXPECT_EQ(error.what(), "Unable to write to " + settingsFile_);
  }
  ExpectTargetsAsTheyWere();
}

}  // namespace
}  // namespace duomira::test
