#include "platform/byte_buffer.h"

#include <algorithm>

#include "platform/platform_error.h"

namespace duomira::platform {

void ByteBuffer::reserve(std::size_t newCapacity) {
  if (newCapacity <= capacity_) return;
  if (newCapacity > kMaxSize) throw PlatformError::OutOfMemory();
  void* grown = std::realloc(storage_.get(), newCapacity);
  if (grown == nullptr) throw PlatformError::OutOfMemory();
  storage_.release();
  storage_.reset(static_cast<std::uint8_t*>(grown));
  capacity_ = newCapacity;
}

void ByteBuffer::Grow(std::size_t newSize) {
  if (newSize > kMaxSize) throw PlatformError::OutOfMemory();
  // Doubling keeps a buffer that grows record by record at linear cost.
  reserve(std::max(newSize, std::min(capacity_ * 2, kMaxSize)));
}

}  // namespace duomira::platform
