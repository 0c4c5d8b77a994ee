#include "settings/settings_location.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "settings/settings.h"
#include "support/ordinary_user.h"
#include "support/temp_dir.h"

namespace duomira::settings {
namespace {

namespace fs = std::filesystem;

// A program folder as a package installs it, which its users may read but not write, and
// the user's configuration folder.
class SettingsLocationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::permissions(dir_.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read |
                                     fs::perms::others_exec);
    fs::create_directory(installed_);
  }
  void LockInstalledFolder() const {
    fs::permissions(installed_, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read | fs::perms::group_exec |
                                    fs::perms::others_read | fs::perms::others_exec);
  }
  std::optional<std::string> ChosenByAnOrdinaryUser() const {
    return test::AsOrdinaryUser([this] { return ChooseSettingsPath(installed_, config_); });
  }

  test::TempDir dir_;
  const std::string installed_ = dir_.File("bin");
  const std::string config_ = dir_.File("home/.config/duomira");
};

TEST_F(SettingsLocationTest, AWritableProgramFolderKeepsTheSettingsBesideTheProgram) {
  EXPECT_EQ(ChooseSettingsPath(installed_, config_), installed_ + "/Duomira.ini");
  EXPECT_EQ(ChooseSettingsPath(installed_ + "/", config_), installed_ + "/Duomira.ini");
}

TEST_F(SettingsLocationTest, AnExistingFileBesideTheProgramIsKeptEvenWhereItCannotBeWritten) {
  dir_.Write("bin/Duomira.ini", "[Options]\r\n");
  LockInstalledFolder();
  const auto chosen = ChosenByAnOrdinaryUser();
  if (!chosen) GTEST_SKIP() << test::kNoOrdinaryUser;
  EXPECT_EQ(*chosen, installed_ + "/Duomira.ini");
}

TEST_F(SettingsLocationTest, AProgramFolderThatCannotBeWrittenSendsThemToTheUsersFolder) {
  EXPECT_EQ(ChooseSettingsPath(dir_.File("missing"), config_), config_ + "/Duomira.ini");
  LockInstalledFolder();
  const auto chosen = ChosenByAnOrdinaryUser();
  if (!chosen) GTEST_SKIP() << test::kNoOrdinaryUser;
  EXPECT_EQ(*chosen, config_ + "/Duomira.ini");
}

TEST_F(SettingsLocationTest, TheFirstWriteCreatesTheUsersFolder) {
  const std::string path = ChooseSettingsPath(dir_.File("missing"), config_);
  ASSERT_FALSE(fs::exists(dir_.File("home")));
  WriteSettings(path, {{{{"fw.hex", 2, "FF"}, {}}}, 1});
  EXPECT_EQ(fs::status(config_).permissions(), fs::perms::owner_all);
  EXPECT_EQ(ReadSettings(path).blocks[0].file, "fw.hex");
  EXPECT_EQ(ReadSettings(path).blocks[0].format, 2);
}

}  // namespace
}  // namespace duomira::settings
