#include "platform/whole_file.h"

#include <cstdint>

#include "platform/platform_error.h"
#include "platform/regular_file.h"

namespace duomira::platform {
namespace {

// The file's size as it stands, refused beyond what a buffer holds.
std::size_t SizeWithinLimit(const RegularFile& file) {
  const std::uint64_t size = file.Size();
  if (size > ByteBuffer::kMaxSize) throw PlatformError::OutOfMemory();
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
  return ReadToEnd(file, SizeWithinLimit(file));
}

ByteBuffer MapWholeFile(const std::string& fileName) {
  RegularFile file(fileName);
  const std::size_t size = SizeWithinLimit(file);
  // An empty size may still hide content (files of /proc), which only reading finds.
  if (size > 0) {
    if (auto mapping = file.Map(size)) return ByteBuffer(std::move(*mapping));
  }
  return ReadToEnd(file, size);
}

}  // namespace duomira::platform
