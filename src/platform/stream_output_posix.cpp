#include "platform/stream_output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/cancellation.h"
#include "platform/named_descriptor_posix.h"
#include "platform/platform_error.h"
#include "platform/unique_fd.h"

namespace duomira::platform {
namespace {

class DescriptorSink : public ContentSink {
 public:
  DescriptorSink(int fd, const std::string& fileName) : fd_(fd), fileName_(fileName) {}
  void Write(std::span<const std::uint8_t> part) override {
    ThrowIfCancelled();
    while (!part.empty()) {
      const ssize_t written = ::write(fd_, part.data(), part.size());
      if (written < 0 && errno == EINTR) continue;
      if (written <= 0) throw PlatformError::StreamWriteError(FileReason(fileName_, ErrnoText(written < 0 ? errno : ENOSPC)));
      part = part.subspan(static_cast<std::size_t>(written));
    }
  }

 private:
  int fd_;
  const std::string& fileName_;
};

// Where a stream output goes: a descriptor, which was opened here when `opened` holds it.
struct StreamTarget {
  int fd;
  UniqueFd opened;
};

std::optional<StreamTarget> OpenStream(const std::string& fileName) {
  if (fileName == "-") return StreamTarget{STDOUT_FILENO, UniqueFd()};
  if (const std::optional<int> named = DescriptorNamed(fileName)) return StreamTarget{*named, UniqueFd()};
  struct stat info {};
  if (::stat(fileName.c_str(), &info) != 0) return std::nullopt;
  UniqueFd opened;
  if (S_ISSOCK(info.st_mode)) {
    opened = UniqueFd(ConnectToSocket(fileName));
  } else if (S_ISFIFO(info.st_mode) || S_ISCHR(info.st_mode)) {
    opened = UniqueFd(::open(fileName.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY));
  } else {
    return std::nullopt;
  }
  if (!opened.valid()) throw PlatformError::CannotCreateFile(fileName, FileReason(fileName, ErrnoText(errno)));
  const int fd = opened.get();
  return StreamTarget{fd, std::move(opened)};
}

}  // namespace

bool WriteAsStream(const std::string& fileName, const std::function<void(ContentSink&)>& produce) {
  std::optional<StreamTarget> target = OpenStream(fileName);
  if (!target) return false;
  DescriptorSink sink(target->fd, fileName);
  produce(sink);
  if (target->opened.valid() && ::close(target->opened.release()) != 0) {
    throw PlatformError::StreamWriteError(FileReason(fileName, ErrnoText(errno)));
  }
  return true;
}

}  // namespace duomira::platform
