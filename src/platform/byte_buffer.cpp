#include "platform/byte_buffer.h"

#include <algorithm>
#include <cstdint>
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
  void* grown = ownMemory && !intoHugePages ? GrowPages(bytes_, capacity_, pages) : nullptr;
  // Pages that do not grow where they are move to fresh ones, as a mapped file's bytes do:
  // FitHugePages may have left them as two mappings, which the system does not grow as one.
  const bool moved = grown == nullptr;
  if (moved) grown = AllocatePages(pages);
  if (grown == nullptr) throw PlatformError::OutOfMemory();
  if (moved && bytes_ != nullptr) {
    std::memcpy(grown, bytes_, size_);
    zeroFrom_ = size_;
    if (ownMemory) FreePages(bytes_, capacity_);
    mapping_ = FileMapping();
  }
  bytes_ = static_cast<std::uint8_t*>(grown);
  FitHugePages(bytes_, pages, newCapacity);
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

void ByteBuffer::Append(ByteBuffer&& later) {
  if (size_ + later.size_ > kMaxSize) throw PlatformError::OutOfMemory();
  // Below this a copy costs less than remapping pages.
  constexpr std::size_t kMovePagesFrom = std::size_t{1} << 20;
  if (later.size_ >= kMovePagesFrom && MovePagesOf(later)) return;
  const std::size_t shift = size_;
  resize(size_ + later.size_);
  constexpr std::size_t kPart = std::size_t{2} << 20;
  for (std::size_t done = 0; done < later.size_; done += kPart) {
    const std::size_t length = std::min(kPart, later.size_ - done);
    std::memcpy(bytes_ + shift + done, later.bytes_ + done, length);
    later.Discard(done, done + length);
  }
  later = ByteBuffer();
}

bool ByteBuffer::MovePagesOf(ByteBuffer& later) {
  if (bytes_ == nullptr || MapsFile() || later.MapsFile()) return false;
  // The room the move needs may outgrow a buffer's limit where a copy would not.
  if (size_ + later.capacity_ + PageSizeFor(later.capacity_) > kMaxSize) return false;
  // Later's pages go where they line up with its bytes behind ours, moved to the same place
  // within a page, a huge one included: a huge page moved elsewhere within one is split
  // into 4 KiB pages, and writing 16 MiB of such pages to a file took 25 ms instead of 4
  // here. The bytes of ours on the first page go in front of later's, which move up by as
  // many to make room.
  later.reserve(later.size_ + PageSizeFor(later.capacity_));
  reserve(size_ + later.capacity_);
  const std::size_t page = PageSizeFor(later.capacity_);
  const std::size_t kept =
      (reinterpret_cast<std::uintptr_t>(bytes_ + size_) - reinterpret_cast<std::uintptr_t>(later.bytes_)) % page;
  if (kept > size_ || later.size_ + kept > later.capacity_) return false;
  const std::size_t at = size_ - kept;
  std::memmove(later.bytes_ + kept, later.bytes_, later.size_);
  std::memcpy(later.bytes_, bytes_ + at, kept);
  if (!MovePages(later.bytes_, later.capacity_, bytes_ + at)) {
    std::memmove(later.bytes_, later.bytes_ + kept, later.size_);
    return false;
  }
  // Later's pages were zero beyond its zeroFrom_ and now its bytes; ours beyond them stay.
  const std::size_t movedZeroFrom = at + std::max(later.zeroFrom_, later.size_ + kept);
  zeroFrom_ = zeroFrom_ > at + later.capacity_ ? zeroFrom_ : movedZeroFrom;
  size_ += later.size_;
  later.bytes_ = nullptr;  // its pages are ours now
  later = ByteBuffer();
  return true;
}

void ByteBuffer::Discard(std::size_t from, std::size_t to) {
  if (mapping_.data() == nullptr && from < to) DiscardPages(bytes_ + from, to - from);
}

void ByteBuffer::EnsureIntact() const {
  if (mapping_.CutShort()) throw PlatformError::StreamReadError();
}

}  // namespace duomira::platform
