#include "platform/whole_file.h"

#include <cstdint>

#include "platform/platform_error.h"
#include "platform/regular_file.h"

namespace duomira::platform {
namespace {

// The file's size as it stands, refused beyond what a buffer of its own holds: the file
// would have to be copied.
std::size_t SizeToCopy(const RegularFile& file, const std::string& fileName) {
  const std::uint64_t size = file.Size();
  if (size > ByteBuffer::kMaxSize) throw PlatformError::FileTooLargeToRead(fileName, size, ByteBuffer::kMaxSize);
  return static_cast<std::size_t>(size);
}

ByteBuffer ReadToEnd(RegularFile& file, std::size_t expectedSize) {
  ByteBuffer buffer;
  buffer.resize(expectedSize);
  std::size_t filled = 0;
  for (;;) {
    std::uint8_t probe = 0;
    // Once the buffer is full, a one-byte read confirms the end; a file that grew
    // meanwhile is read on to its new end.
    const bool full = filled == buffer.size();
    const std::size_t got = full ? file.Read(&probe, 1) : file.Read(buffer.data() + filled, buffer.size() - filled);
    if (got == 0) break;
    if (full) {
      buffer.resize(filled + 1);
      buffer[filled] = probe;
    }
    filled += got;
  }
  buffer.resize(filled);
  return buffer;
}

}  // namespace

ByteBuffer ReadWholeFile(const std::string& fileName) {
  RegularFile file(fileName);
  return ReadToEnd(file, SizeToCopy(file, fileName));
}

ByteBuffer LoadWholeFile(const std::string& fileName) {
  RegularFile file(fileName);
  return LoadWholeFile(file, fileName);
}

ByteBuffer LoadWholeFile(RegularFile& file, const std::string& fileName) {
  // A mapping costs address space, not memory: its size is bounded by what the system
  // maps, not by what a buffer of its own holds.
  const std::uint64_t size = file.Size();
  if ((size < kHugePagesFrom || size > kLargestFileRead) && size > 0 && size <= SIZE_MAX) {
    if (auto mapping = file.Map(static_cast<std::size_t>(size))) return ByteBuffer(std::move(*mapping));
  }
  return ReadToEnd(file, SizeToCopy(file, fileName));
}

}  // namespace duomira::platform
