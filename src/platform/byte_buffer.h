#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>

namespace duomira::platform {

// A growable byte buffer for images and file contents. Growing leaves the new bytes
// uninitialised: every user overwrites them next, and zero-filling hundreds of MiB
// first would cost as much as the work itself.
class ByteBuffer {
 public:
  // The largest buffer the system handles; a demand for more fails as out of memory.
  static constexpr std::size_t kMaxSize = 0x7FFFFFFF;

  ByteBuffer() = default;
  ByteBuffer(ByteBuffer&&) noexcept = default;
  ByteBuffer& operator=(ByteBuffer&&) noexcept = default;
  ByteBuffer(const ByteBuffer&) = delete;
  ByteBuffer& operator=(const ByteBuffer&) = delete;

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  std::uint8_t* data() { return storage_.get(); }
  const std::uint8_t* data() const { return storage_.get(); }
  std::uint8_t& operator[](std::size_t index) { return storage_.get()[index]; }
  std::uint8_t operator[](std::size_t index) const { return storage_.get()[index]; }
  std::span<const std::uint8_t> bytes() const { return {data(), size_}; }

  // Sets the size; bytes below the old size are kept, new ones are undefined.
  // Throws PlatformError::OutOfMemory beyond kMaxSize or when memory runs out.
  void resize(std::size_t newSize) {
    if (newSize > capacity_) Grow(newSize);
    size_ = newSize;
  }
  // Makes room for newCapacity bytes without changing the size.
  void reserve(std::size_t newCapacity);

 private:
  void Grow(std::size_t newSize);

  struct FreeDeleter {
    void operator()(std::uint8_t* p) const { std::free(p); }
  };
  // malloc/realloc rather than new[]: glibc grows large blocks with mremap, so growing
  // a buffer of hundreds of MiB moves no bytes.
  std::unique_ptr<std::uint8_t, FreeDeleter> storage_;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};

}  // namespace duomira::platform
