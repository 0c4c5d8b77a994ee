#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <filesystem>
#include <string>

#include "file_replace_checks.h"
#include "platform/file_replace.h"
#include "support/temp_dir.h"

// What only a POSIX system shows: permission bits, the umask, symbolic links, folder
// rights that bind an ordinary user, and a file size limit.

namespace {

// Every umask call of this program comes through here (it links with --wrap=umask), so a
// test can tell whether a replace changed the umask.
std::atomic<int> umaskCalls{0};

}  // namespace

extern "C" mode_t __real_umask(mode_t mask);
extern "C" mode_t __wrap_umask(mode_t mask) {
  ++umaskCalls;
  return __real_umask(mask);
}

namespace duomira::platform {
namespace {

namespace fs = std::filesystem;

mode_t ModeOf(const std::string& file) {
  struct stat info {};
  EXPECT_EQ(::stat(file.c_str(), &info), 0);
  return info.st_mode & 07777;
}

TEST(ReplaceFileContentsTest, CreatesANewFileWithTheUsualPermissions) {
  test::TempDir dir;
  const mode_t old = ::umask(022);
  ReplaceFileContents(dir.File("new.bin"), Bytes("abc"));
  ::umask(old);
  EXPECT_EQ(test::ReadFile(dir.File("new.bin")), "abc");
  EXPECT_EQ(ModeOf(dir.File("new.bin")), 0644u);
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"new.bin"});
}

// Setting the umask to learn it would, for that moment, let the files that other threads
// create come out writable by everyone.
TEST(ReplaceFileContentsTest, ANewFileFollowsTheUmaskWhichStaysUntouched) {
  test::TempDir dir;
  const mode_t old = ::umask(027);
  const int callsBefore = umaskCalls;
  ReplaceFileContents(dir.File("new.bin"), Bytes("abc"));
  const int calls = umaskCalls - callsBefore;
  ::umask(old);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(ModeOf(dir.File("new.bin")), 0640u);
}

TEST(ReplaceFileContentsTest, ReplacesAndKeepsPermissionBits) {
  test::TempDir dir;
  const std::string target = dir.Write("fw.hex", "old content that is longer");
  fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  ReplaceFileContents(target, Bytes("new"));
  EXPECT_EQ(test::ReadFile(target), "new");
  EXPECT_EQ(ModeOf(target), 0640u);
  ReplaceFileContents(target, Bytes(""));
  EXPECT_EQ(test::ReadFile(target), "");
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"fw.hex"});
}

TEST(ReplaceFileContentsTest, ASymbolicLinkKeepsPointingAtTheReplacedFile) {
  test::TempDir dir;
  const std::string real = dir.Write("real.bin", "old");
  fs::create_symlink("real.bin", dir.File("link.bin"));
  ReplaceFileContents(dir.File("link.bin"), Bytes("new"));
  EXPECT_TRUE(fs::is_symlink(dir.File("link.bin")));
  EXPECT_EQ(test::ReadFile(real), "new");
  // A link to a file yet to be made makes it, through a link to the link too.
  fs::create_directory(dir.File("sub"));
  fs::create_symlink("sub/made.bin", dir.File("dangling.bin"));
  fs::create_symlink(dir.File("dangling.bin"), dir.File("chain.bin"));
  ReplaceFileContents(dir.File("chain.bin"), Bytes("made"));
  EXPECT_TRUE(fs::is_symlink(dir.File("chain.bin")) && fs::is_symlink(dir.File("dangling.bin")));
  EXPECT_EQ(test::ReadFile(dir.File("sub/made.bin")), "made");
}

TEST(ReplaceFileContentsTest, AFolderWithoutWriteAccessIsACreateError) {
  if (::geteuid() == 0) GTEST_SKIP() << "the superuser may write into any folder";
  test::TempDir dir;
  fs::create_directory(dir.File("locked"));
  fs::permissions(dir.File("locked"), fs::perms::owner_read | fs::perms::owner_exec);
  ExpectError(dir.File("locked/out.bin"), "x", "Cannot create file " + dir.File("locked/out.bin"),
              dir.File("locked/") + ": Permission denied");
}

// A file size limit makes write() fail part way, as a full disk does.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved_;
    limited.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limited);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, oldHandler_);
  }

 private:
  rlimit saved_{};
  void (*oldHandler_)(int) = nullptr;
};

TEST(ReplaceFileContentsTest, AFailedWriteLeavesTheOldFileAndNoTemporaryFile) {
  test::TempDir dir;
  const std::string target = dir.Write("fw.bin", "the old firmware");
  {
    FileSizeLimit limit(4096);
    ExpectError(target, std::string(100000, 'x'), "Stream write error", target + ": File too large");
    ExpectError(dir.File("new.bin"), std::string(100000, 'x'), "Stream write error", dir.File("new.bin") + ": File too large");
  }
  EXPECT_EQ(test::ReadFile(target), "the old firmware");
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"fw.bin"});
}

}  // namespace
}  // namespace duomira::platform
