#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace duomira::platform {

// A regular file's bytes mapped into memory, private to this process: nothing is copied or
// zero-filled up front, and writes stay here. Should another program cut the file short
// while it is mapped, reading a page the file no longer has would end the process with
// SIGBUS; instead, from the first such read on, the rest of the mapping reads as zeros and
// CutShort() turns true, so that the reader can refuse what it read. Windows builds read
// files instead (see RegularFile::Map).
class FileMapping {
 public:
  // Maps the first `size` (> 0) bytes of an open file; nullopt when the file cannot be
  // mapped (a file system without mmap), too many mappings are open at once, or the
  // bus-error handler could not be put in place.
  static std::optional<FileMapping> Map(int fd, std::size_t size);

  FileMapping() = default;
  FileMapping(FileMapping&& other) noexcept;
  FileMapping& operator=(FileMapping&& other) noexcept;
  FileMapping(const FileMapping&) = delete;
  FileMapping& operator=(const FileMapping&) = delete;
  ~FileMapping();

  std::uint8_t* data() const { return bytes_; }
  std::size_t size() const { return size_; }
  bool CutShort() const;

 private:
  FileMapping(std::uint8_t* bytes, std::size_t size, int watch) : bytes_(bytes), size_(size), watch_(watch) {}
  void Release();

  std::uint8_t* bytes_ = nullptr;
  std::size_t size_ = 0;
  int watch_ = -1;  // the slot the bus-error handler looks this mapping up in
};

}  // namespace duomira::platform
