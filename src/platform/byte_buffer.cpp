#include "platform/byte_buffer.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/platform_error.h"

namespace duomira::platform {
namespace {

std::size_t RoundToPages(std::size_t size) {
  static const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  return (size + page - 1) / page * page;
}

}  // namespace

ByteBuffer::ByteBuffer(FileMapping mapping)
    : bytes_(mapping.data()), size_(mapping.size()), capacity_(mapping.size()), zeroFrom_(mapping.size()),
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
  if (bytes_ != nullptr && mapping_.data() == nullptr) ::munmap(bytes_, capacity_);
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
  void* grown = nullptr;
  if (bytes_ == nullptr || mapping_.data() != nullptr) {
    grown = ::mmap(nullptr, pages, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  } else {
    grown = ::mremap(bytes_, capacity_, pages, MREMAP_MAYMOVE);
  }
  if (grown == MAP_FAILED) throw PlatformError::OutOfMemory();
  if (mapping_.data() != nullptr) {
    std::memcpy(grown, bytes_, size_);
    zeroFrom_ = size_;
    mapping_ = FileMapping();
  }
  bytes_ = static_cast<std::uint8_t*>(grown);
  // The kernel rounds the lengths of its calls to whole pages itself.
  capacity_ = std::min(pages, kMaxSize);
}

void ByteBuffer::Grow(std::size_t newSize) {
  if (newSize > kMaxSize) throw PlatformError::OutOfMemory();
  // Doubling keeps a buffer that grows record by record at linear cost.
  reserve(std::max(newSize, std::min(capacity_ * 2, kMaxSize)));
}

void ByteBuffer::EnsureIntact() const {
  if (mapping_.CutShort()) throw PlatformError::StreamReadError();
}

}  // namespace duomira::platform
