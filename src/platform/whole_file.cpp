#include "platform/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "platform/platform_error.h"
#include "platform/unique_fd.h"

namespace duomira::platform {
namespace {

// Opens a regular file for reading and tells its size as it stands.
UniqueFd OpenRegularFile(const std::string& fileName, std::size_t& size) {
  // O_NONBLOCK only so that opening a FIFO cannot hang; regular files ignore it.
  UniqueFd file(::open(fileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  struct stat info {};
  if (file.get() < 0 || ::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
    throw PlatformError::CannotOpenFile(fileName);
  }
  if (static_cast<std::uint64_t>(info.st_size) > ByteBuffer::kMaxSize) throw PlatformError::OutOfMemory();
  size = static_cast<std::size_t>(info.st_size);
  return file;
}

ByteBuffer ReadToEnd(int fd, std::size_t expectedSize) {
  ByteBuffer buffer;
  buffer.resize(expectedSize);
  std::size_t filled = 0;
  for (;;) {
    std::uint8_t probe = 0;
    // Once the buffer is full, a one-byte read confirms the end; a file that grew
    // meanwhile is read on to its new end.
    const bool full = filled == buffer.size();
    const ssize_t got = full ? ::read(fd, &probe, 1) : ::read(fd, buffer.data() + filled, buffer.size() - filled);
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

}  // namespace

ByteBuffer ReadWholeFile(const std::string& fileName) {
  std::size_t size = 0;
  const UniqueFd file = OpenRegularFile(fileName, size);
  return ReadToEnd(file.get(), size);
}

ByteBuffer MapWholeFile(const std::string& fileName) {
  std::size_t size = 0;
  const UniqueFd file = OpenRegularFile(fileName, size);
  // An empty size may still hide content (files of /proc), which only reading finds.
  if (size > 0) {
    if (auto mapping = FileMapping::Map(file.get(), size)) return ByteBuffer(std::move(*mapping));
  }
  return ReadToEnd(file.get(), size);
}

}  // namespace duomira::platform
