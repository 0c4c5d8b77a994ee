#include "platform/stream_input.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/named_descriptor_posix.h"
#include "platform/platform_error.h"
#include "platform/unique_fd.h"

namespace duomira::platform {
namespace {

bool IsStream(mode_t mode) { return S_ISFIFO(mode) || S_ISSOCK(mode); }

ByteBuffer ReadDescriptor(int fd, const std::string& fileName) {
  return ReadToEnd([fd, &fileName](std::uint8_t* into, std::size_t length) {
    for (;;) {
      const ssize_t got = ::read(fd, into, length);
      if (got >= 0) return static_cast<std::size_t>(got);
      if (errno != EINTR) throw PlatformError::StreamReadError(FileReason(fileName, ErrnoText(errno)));
    }
  });
}

}  // namespace

bool IsStreamInput(const std::string& fileName) {
  if (fileName == "-") return true;
  struct stat info {};
  return ::stat(fileName.c_str(), &info) == 0 && IsStream(info.st_mode);
}

ByteBuffer ReadStreamInput(const std::string& fileName) {
  if (fileName == "-") return ReadDescriptor(STDIN_FILENO, fileName);
  if (const std::optional<int> fd = DescriptorNamed(fileName)) return ReadDescriptor(*fd, fileName);
  struct stat info {};
  UniqueFd fd;
  if (::stat(fileName.c_str(), &info) == 0 && S_ISSOCK(info.st_mode)) {
    fd = UniqueFd(ConnectToSocket(fileName));
  } else {
    fd = UniqueFd(::open(fileName.c_str(), O_RDONLY | O_CLOEXEC));
  }
  if (!fd.valid()) throw PlatformError::CannotOpenFile(fileName, FileReason(fileName, ErrnoText(errno)));
  return ReadDescriptor(fd.get(), fileName);
}

}  // namespace duomira::platform
