#include "platform/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/file_kind_posix.h"
#include "platform/platform_error.h"

namespace duomira::platform {
namespace {

int Fd(std::intptr_t handle) { return static_cast<int>(handle); }

}  // namespace

RegularFile::RegularFile(const std::string& fileName) {
  // O_NONBLOCK only so that opening a FIFO cannot hang; regular files ignore it.
  const int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) throw PlatformError::CannotOpenFile(fileName, FileReason(fileName, ErrnoText(errno)));
  struct stat info {};
  const std::string notRegular = ::fstat(fd, &info) != 0 ? ErrnoText(errno) : NotARegularFileReason(info.st_mode);
  if (!notRegular.empty()) {
    ::close(fd);
    throw PlatformError::CannotOpenFile(fileName, FileReason(fileName, notRegular));
  }
  handle_ = fd;
}

RegularFile::~RegularFile() { ::close(Fd(handle_)); }

std::uint64_t RegularFile::Size() const {
  struct stat info {};
  if (::fstat(Fd(handle_), &info) != 0) throw PlatformError::StreamReadError();
  return static_cast<std::uint64_t>(info.st_size);
}

FileStamp RegularFile::Stamp() const {
  struct stat info {};
  if (::fstat(Fd(handle_), &info) != 0) throw PlatformError::StreamReadError();
  return {static_cast<std::uint64_t>(info.st_size), std::int64_t{info.st_mtim.tv_sec} * 1'000'000'000 + info.st_mtim.tv_nsec};
}

std::size_t RegularFile::Read(std::uint8_t* into, std::size_t length) {
  for (;;) {
    const ssize_t got = ::read(Fd(handle_), into, length);
    if (got >= 0) return static_cast<std::size_t>(got);
    if (errno != EINTR) throw PlatformError::StreamReadError(ErrnoText(errno));
  }
}

std::size_t RegularFile::ReadAt(std::uint64_t offset, std::uint8_t* into, std::size_t length) const {
  std::size_t filled = 0;
  while (filled < length) {
    const ssize_t got = ::pread(Fd(handle_), into + filled, length - filled, static_cast<off_t>(offset + filled));
    if (got == 0) break;
    if (got > 0) {
      filled += static_cast<std::size_t>(got);
    } else if (errno != EINTR) {
      throw PlatformError::StreamReadError(ErrnoText(errno));
    }
  }
  return filled;
}

std::optional<FileMapping> RegularFile::Map(std::size_t size) const { return FileMapping::Map(Fd(handle_), size); }

}  // namespace duomira::platform
