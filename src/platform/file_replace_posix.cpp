#include "platform/file_replace.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <optional>

#include "platform/cancellation.h"
#include "platform/file_kind_posix.h"
#include "platform/folders.h"
#include "platform/platform_error.h"
#include "platform/random_name.h"
#include "platform/stream_output.h"
#include "platform/unique_fd.h"

namespace duomira::platform {
namespace {

// A symbolic link is followed, so that the file it names is replaced, not the link; also a
// link that names a file yet to be made, which is then made.
std::string ResolveTarget(const std::string& fileName) {
  std::string path = fileName;
  // As many links as the system itself follows in one name.
  for (int hops = 0; hops < 40; ++hops) {
    struct stat link {};
    if (::lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) break;
    char target[PATH_MAX];
    const ssize_t length = ::readlink(path.c_str(), target, sizeof target);
    if (length <= 0 || static_cast<std::size_t>(length) >= sizeof target) break;
    const std::string named(target, static_cast<std::size_t>(length));
    path = named.front() == '/' ? named : FolderOf(path) + "/" + named;
  }
  return path;
}

// The umask as the process started: setting it is the only portable way to learn it, and
// is safe only while no other thread can be creating files, so it is done before main.
const mode_t startupUmask = [] {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}();

// The umask now, read without changing it from the process's status (Linux 4.7 and later);
// where that has no such line, the umask the process started with.
mode_t CurrentUmask() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("Umask:", 0) != 0) continue;
    char* end = nullptr;
    const unsigned long mask = std::strtoul(line.c_str() + 6, &end, 8);
    if (end != line.c_str() + 6 && mask <= 0777) return static_cast<mode_t>(mask);
  }
  return startupUmask;
}

// The temporary file: unnamed where the file system allows it, so that a process killed
// while writing leaves nothing behind; otherwise a hidden name beside the target.
struct TemporaryFile {
  UniqueFd fd;
  std::string name;  // empty while the file is unnamed
};

TemporaryFile CreateTemporaryFile(const std::string& folder, const std::string& target) {
  TemporaryFile temp;
  temp.fd = UniqueFd(::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600));
  if (temp.fd.valid()) return temp;
  std::string pattern = folder + "/." + target.substr(target.find_last_of('/') + 1) + ".XXXXXX";
  temp.fd = UniqueFd(::mkostemp(pattern.data(), O_CLOEXEC));
  if (temp.fd.valid()) temp.name = pattern;
  return temp;
}

// Gives an unnamed temporary file a hidden name beside the target so rename can move it.
bool NameTemporaryFile(TemporaryFile& temp, const std::string& folder, const std::string& target) {
  if (!temp.name.empty()) return true;
  const std::string base = folder + "/." + target.substr(target.find_last_of('/') + 1) + ".";
  const std::string procPath = "/proc/self/fd/" + std::to_string(temp.fd.get());
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string candidate = base + RandomName();
    if (::linkat(AT_FDCWD, procPath.c_str(), AT_FDCWD, candidate.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      temp.name = std::move(candidate);
      return true;
    }
    if (errno != EEXIST) return false;
  }
  return false;
}

// The reasons of failures, told with the name the user gave. A write that wrote nothing
// without an error has run into the end of its device.
std::string WriteFailure(const std::string& fileName) { return FileReason(fileName, ErrnoText(errno == 0 ? ENOSPC : errno)); }
std::string FileFailure(const std::string& fileName) { return FileReason(fileName, ErrnoText(errno)); }
std::string FolderFailure(const std::string& fileName) { return FileReason(FolderAsNamed(fileName), ErrnoText(errno)); }

bool WriteAll(int fd, std::span<const std::uint8_t> content) {
  while (!content.empty()) {
    errno = 0;
    const ssize_t written = ::write(fd, content.data(), content.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    content = content.subspan(static_cast<std::size_t>(written));
  }
  return true;
}

// Writes the parts straight to the temporary file, and has the system start putting each
// 4 MiB on the disk as soon as they are written: the fsync before the file takes the
// target's place then waits for less (46 MB written over 40 ms: 75 ms in all instead of 86).
class TemporaryFileSink : public ContentSink {
 public:
  TemporaryFileSink(int fd, const std::string& fileName) : fd_(fd), fileName_(fileName) {}
  void Write(std::span<const std::uint8_t> part) override {
    // A save asked to stop ends here; the target stays as it was.
    ThrowIfCancelled();
    if (!WriteAll(fd_, part)) throw PlatformError::StreamWriteError(WriteFailure(fileName_));
    written_ += part.size();
    if (written_ - started_ >= kWritebackEvery) {
      // Only a hint: whatever it does, the fsync after the last part makes sure.
      ::sync_file_range(fd_, static_cast<off_t>(started_), static_cast<off_t>(written_ - started_), SYNC_FILE_RANGE_WRITE);
      started_ = written_;
    }
  }

 private:
  static constexpr std::uint64_t kWritebackEvery = std::uint64_t{4} << 20;

  int fd_;
  const std::string& fileName_;
  std::uint64_t written_ = 0;
  std::uint64_t started_ = 0;  // where the bytes not yet put on their way to the disk start
};

void SyncFolder(const std::string& folder) {
  UniqueFd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.valid()) ::fsync(dir.get());  // best effort: the rename itself already happened
}

}  // namespace

void ReplaceFileContents(const std::string& fileName, const std::function<void(ContentSink&)>& produce) {
  if (WriteAsStream(fileName, produce)) return;
  const std::string target = ResolveTarget(fileName);
  const std::string folder = FolderOf(target);

  std::optional<struct stat> existing;
  struct stat info {};
  if (::stat(target.c_str(), &info) == 0) {
    // Only a regular file is replaced: the rename would put one in the place of a FIFO or a
    // device node, and merely opening a device (a serial port) may act on it. It must be
    // writable by us and not marked read-only: a file whose mode grants nobody write
    // access stays as it is even for the superuser.
    if (!S_ISREG(info.st_mode)) {
      throw PlatformError::CannotCreateFile(fileName, FileReason(fileName, NotARegularFileReason(info.st_mode)));
    }
    if ((info.st_mode & 0222) == 0) throw PlatformError::CannotCreateFile(fileName, FileReason(fileName, "is read-only"));
    UniqueFd probe(::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC));
    if (!probe.valid()) throw PlatformError::CannotCreateFile(fileName, FileFailure(fileName));
    existing = info;
  }

  TemporaryFile temp = CreateTemporaryFile(folder, target);
  if (!temp.fd.valid()) throw PlatformError::CannotCreateFile(fileName, FolderFailure(target));
  auto discard = [&temp] {
    if (!temp.name.empty()) ::unlink(temp.name.c_str());
  };

  const mode_t mode = existing ? (existing->st_mode & 07777) : (0666 & ~CurrentUmask());
  if (existing) {
    // Only the superuser may hand the file back to another owner; others keep theirs.
    [[maybe_unused]] const int ignored = ::fchown(temp.fd.get(), existing->st_uid, existing->st_gid);
  }
  if (::fchmod(temp.fd.get(), mode) != 0) {
    const std::string reason = FileFailure(fileName);
    discard();
    throw PlatformError::StreamWriteError(reason);
  }
  TemporaryFileSink sink(temp.fd.get(), fileName);
  try {
    produce(sink);
  } catch (...) {
    discard();
    throw;
  }
  if (::fsync(temp.fd.get()) != 0) {
    const std::string reason = WriteFailure(fileName);
    discard();
    throw PlatformError::StreamWriteError(reason);
  }
  if (!NameTemporaryFile(temp, folder, target)) {
    throw PlatformError::CannotCreateFile(fileName, FolderFailure(target));
  }
  if (::close(temp.fd.release()) != 0) {
    const std::string reason = WriteFailure(fileName);
    discard();
    throw PlatformError::StreamWriteError(reason);
  }
  if (::rename(temp.name.c_str(), target.c_str()) != 0) {
    const std::string reason = FileFailure(fileName);
    discard();
    throw PlatformError::CannotCreateFile(fileName, reason);
  }
  SyncFolder(folder);
}

}  // namespace duomira::platform
