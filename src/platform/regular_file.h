#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/file_mapping.h"

namespace duomira::platform {

// What tells whether a file was written to: its size and the time of its last change (in
// the system's own units).
struct FileStamp {
  std::uint64_t size = 0;
  std::int64_t modified = 0;

  bool operator==(const FileStamp&) const = default;
};

// A regular file open for reading. Throws PlatformError "Cannot open file NAME" when it
// cannot be opened or is no regular file: a FIFO would block, a device never ends, and
// merely opening some (a serial port) acts on them.
class RegularFile {
 public:
  explicit RegularFile(const std::string& fileName);
  RegularFile(const RegularFile&) = delete;
  RegularFile& operator=(const RegularFile&) = delete;
  ~RegularFile();

  // The size as it stands now.
  std::uint64_t Size() const;
  // The size and the time of the last change as they stand now. Throws PlatformError
  // "Stream read error" where the system cannot tell.
  FileStamp Stamp() const;
  // Reads up to `length` bytes on from the last read; 0 at the end of the file. Throws
  // PlatformError "Stream read error" when reading fails.
  std::size_t Read(std::uint8_t* into, std::size_t length);
  // Fills `length` bytes from `offset` on, as far as the file goes, and returns how many.
  // Several threads may read so at once; where Read goes on from afterwards is the
  // system's (Windows moves it, POSIX does not). Throws PlatformError "Stream read error"
  // when reading fails.
  std::size_t ReadAt(std::uint64_t offset, std::uint8_t* into, std::size_t length) const;
  // The first `size` (> 0) bytes mapped (see FileMapping); nullopt where they are not.
  std::optional<FileMapping> Map(std::size_t size) const;

 private:
  std::intptr_t handle_;  // the system's own: a file descriptor or a HANDLE
};

}  // namespace duomira::platform
