#include "platform/byte_buffer.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/page_memory.h"
#include "platform/platform_error.h"

namespace duomira::platform {

ByteBuffer::ByteBuffer(FileMapping mapping)
    : bytes_(mapping.data()),
      size_(mapping.size()),
      capacity_(mapping.size()),
      zeroFrom_(mapping.size()),
      mapping_(std::move(mapping)) {}

ByteBuffer::ByteBuffer(ByteBuffer&& other) noexcept
    : bytes_(std::exchange(other.bytes_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      capacity_(std::exchange(other.capacity_, 0)),
      zeroFrom_(std::exchange(other.zeroFrom_, 0)),
      mapping_(std::move(other.mapping_)) {}

ByteBuffer& ByteBuffer::operator=(ByteBuffer&& other) noexcept {
  if (this != &other) {
    Release();
    bytes_ = std::exchange(other.bytes_, nullptr);
    size_ = std::exchange(other.size_, 0);
    capacity_ = std::exchange(other.capacity_, 0);
    zeroFrom_ = std::exchange(other.zeroFrom_, 0);
    mapping_ = std::move(other.mapping_);
  }
  return *this;
}

ByteBuffer::~ByteBuffer() { Release(); }

void ByteBuffer::Release() {
  if (bytes_ != nullptr && mapping_.data() == nullptr) FreePages(bytes_, capacity_);
  mapping_ = FileMapping();
  bytes_ = nullptr;
}

void ByteBuffer::resize(std::size_t newSize, std::uint8_t value) {
  const std::size_t oldSize = size_;
  const std::size_t zeroFrom = zeroFrom_;
  resize(newSize);
  if (newSize <= oldSize) return;
  const std::size_t fillEnd = value == 0 ? std::clamp(zeroFrom, oldSize, newSize) : newSize;
  std::memset(bytes_ + oldSize, value, fillEnd - oldSize);
}

void ByteBuffer::reserve(std::size_t newCapacity) {
  if (newCapacity <= capacity_) return;
  if (newCapacity > kMaxSize) throw PlatformError::OutOfMemory();
  if (mapping_.data() != nullptr) EnsureIntact();  // a copy would hide that the file lost bytes
  const std::size_t pages = RoundToPages(newCapacity);
  const bool ownMemory = bytes_ != nullptr && mapping_.data() == nullptr;
  // Pages grown in place keep their size: a buffer that grows into huge pages moves to
  // fresh ones instead, copying the little it holds, or all its growth would cost a fault
  // per 4 KiB (a report of a million differences: 1,000 faults more).
  const bool intoHugePages = ownMemory && capacity_ < kHugePagesFrom && pages >= kHugePagesFrom;
  void* grown = ownMemory && !intoHugePages ? GrowPages(bytes_, capacity_, pages) : AllocatePages(pages);
  if (grown == nullptr) throw PlatformError::OutOfMemory();
  if (mapping_.data() != nullptr || intoHugePages) {
    std::memcpy(grown, bytes_, size_);
    zeroFrom_ = size_;
    if (intoHugePages) FreePages(bytes_, capacity_);
    mapping_ = FileMapping();
  }
  bytes_ = static_cast<std::uint8_t*>(grown);
  // The system rounds the lengths of its calls to whole pages itself.
  capacity_ = std::min(pages, kMaxSize);
}

void ByteBuffer::Grow(std::size_t newSize) {
  if (newSize > kMaxSize) throw PlatformError::OutOfMemory();
  // Doubling keeps a buffer that grows record by record at linear cost; beyond 256 KiB it
  // goes to huge pages at once.
  constexpr std::size_t kHugeBeyond = std::size_t{256} << 10;
  const std::size_t doubled = std::min(capacity_ * 2, kMaxSize);
  reserve(std::max(newSize, newSize > kHugeBeyond ? std::max(doubled, kHugePagesFrom) : doubled));
}

void ByteBuffer::Discard(std::size_t from, std::size_t to) {
  if (mapping_.data() == nullptr && from < to) DiscardPages(bytes_ + from, to - from);
}

void ByteBuffer::EnsureIntact() const {
  if (mapping_.CutShort()) throw PlatformError::StreamReadError();
}

}  // namespace duomira::platform
