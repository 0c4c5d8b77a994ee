#include "platform/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "platform/platform_error.h"
#include "platform/unique_fd.h"

namespace duomira::platform {

ByteBuffer ReadWholeFile(const std::string& fileName) {
  // O_NONBLOCK only so that opening a FIFO cannot hang; regular files ignore it.
  UniqueFd file(::open(fileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  struct stat info {};
  if (file.get() < 0 || ::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
    throw PlatformError::CannotOpenFile(fileName);
  }

  ByteBuffer buffer;
  if (static_cast<std::uint64_t>(info.st_size) > ByteBuffer::kMaxSize) throw PlatformError::OutOfMemory();
  buffer.resize(static_cast<std::size_t>(info.st_size));
  std::size_t filled = 0;
  for (;;) {
    std::uint8_t probe = 0;
    // Once the buffer is full, a one-byte read confirms the end; a file that grew
    // meanwhile is read on to its new end.
    const bool full = filled == buffer.size();
    const ssize_t got = full ? ::read(file.get(), &probe, 1)
                             : ::read(file.get(), buffer.data() + filled, buffer.size() - filled);
    if (got < 0) {
      if (errno == EINTR) continue;
      throw PlatformError::StreamReadError();
    }
    if (got == 0) break;
    if (full) {
      buffer.resize(filled + 1);
      buffer[filled] = probe;
    }
    filled += static_cast<std::size_t>(got);
  }
  buffer.resize(filled);
  return buffer;
}

}  // namespace duomira::platform
