#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/file_mapping.h"

namespace duomira::platform {

// A growable byte buffer for images and file contents. Growing leaves the new bytes
// uninitialised: every user overwrites them next, and zero-filling hundreds of MiB
// first would cost as much as the work itself.
class ByteBuffer {
 public:
  // The largest buffer the system handles; a demand for more fails as out of memory.
  static constexpr std::size_t kMaxSize = 0x7FFFFFFF;

  ByteBuffer() = default;
  // Holds a mapped file's bytes without copying them; growing the buffer beyond them
  // moves its bytes to memory of its own.
  explicit ByteBuffer(FileMapping mapping);
  ByteBuffer(ByteBuffer&& other) noexcept;
  ByteBuffer& operator=(ByteBuffer&& other) noexcept;
  ByteBuffer(const ByteBuffer&) = delete;
  ByteBuffer& operator=(const ByteBuffer&) = delete;
  ~ByteBuffer();

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  std::uint8_t* data() { return bytes_; }
  const std::uint8_t* data() const { return bytes_; }
  std::uint8_t& operator[](std::size_t index) { return bytes_[index]; }
  std::uint8_t operator[](std::size_t index) const { return bytes_[index]; }
  std::span<const std::uint8_t> bytes() const { return {data(), size_}; }

  // Sets the size; bytes below the old size are kept, new ones are undefined.
  // Throws PlatformError::OutOfMemory beyond kMaxSize or when memory runs out.
  void resize(std::size_t newSize) {
    if (newSize > capacity_) Grow(newSize);
    size_ = newSize;
    if (newSize > zeroFrom_) zeroFrom_ = newSize;
  }
  // Sets the size like resize, the new bytes taking `value`. Memory that the buffer never
  // handed out is still zero as it came from the system, so zeros cost nothing there:
  // a gap of hundreds of MiB below an image's first address is never touched.
  void resize(std::size_t newSize, std::uint8_t value);
  // Makes room for newCapacity bytes without changing the size.
  void reserve(std::size_t newCapacity);

  // For a buffer that maps a file: throws PlatformError "Stream read error" when another
  // program cut the file short while it was mapped, so that what was read from it (zeros
  // in place of the lost bytes) is not taken for the file's content.
  void EnsureIntact() const;
  // Whether the buffer holds a mapped file's bytes, as they stand in the file.
  bool MapsFile() const { return mapping_.data() != nullptr; }
  // Appends later's bytes behind these and empties later, without holding them twice:
  // where the system can, later's pages move behind these (moving its bytes by less than a
  // page); else they are copied a part at a time, each part given back once copied.
  // Throws PlatformError::OutOfMemory beyond kMaxSize or when memory runs out.
  void Append(ByteBuffer&& later);

 private:
  void Grow(std::size_t newSize);
  void Release();
  // Append by moving later's pages; false, with both as they were, where that cannot be.
  bool MovePagesOf(ByteBuffer& later);
  // The bytes from..to - 1 are read no more: the memory they fill goes back to the system.
  void Discard(std::size_t from, std::size_t to);

  // Memory of its own comes straight from the system in pages (see page_memory.h), so
  // that what was never handed out is known to be zero.
  std::uint8_t* bytes_ = nullptr;  // memory of its own, or the mapped file
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
  std::size_t zeroFrom_ = 0;  // every byte from here to the capacity is zero
  FileMapping mapping_;       // holds the bytes when the buffer maps a file
};

}  // namespace duomira::platform
