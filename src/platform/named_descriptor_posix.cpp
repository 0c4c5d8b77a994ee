#include "platform/named_descriptor_posix.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>

namespace duomira::platform {

std::optional<int> DescriptorNamed(const std::string& fileName) {
  std::optional<int> fd;
  if (fileName == "/dev/stdin") fd = 0;
  if (fileName == "/dev/stdout") fd = 1;
  if (fileName == "/dev/stderr") fd = 2;
  for (const std::string_view folder : {std::string_view("/dev/fd/"), std::string_view("/proc/self/fd/")}) {
    const std::string_view rest = std::string_view(fileName).substr(std::min(fileName.size(), folder.size()));
    if (!fileName.starts_with(folder) || rest.empty() || rest.size() > 9 ||
        rest.find_first_not_of("0123456789") != std::string_view::npos) {
      continue;
    }
    int number = 0;
    for (const char digit : rest) number = number * 10 + (digit - '0');
    fd = number;
  }
  if (fd && ::fcntl(*fd, F_GETFD) == -1) return std::nullopt;
  return fd;
}

int ConnectToSocket(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path) {
    errno = ENAMETOOLONG;
    return -1;
  }
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    const int error = errno;
    ::close(fd);
    errno = error;
    return -1;
  }
  return fd;
}

}  // namespace duomira::platform
