#pragma once

#include <cstdint>

#include "platform/byte_buffer.h"

namespace duomira::package {

// Where decoded bytes go, one byte per write.
class ByteSink {
 public:
  virtual ~ByteSink() = default;
  // Appends the byte; false when nothing was written.
  virtual bool Write(std::uint8_t byte) = 0;
};

// Collects the bytes in memory. Growing past the buffer limit throws
// PlatformError::OutOfMemory, like any memory stream of the system.
class MemorySink final : public ByteSink {
 public:
  bool Write(std::uint8_t byte) override {
    const std::size_t size = bytes_.size();
    bytes_.resize(size + 1);
    bytes_[size] = byte;
    return true;
  }
  const platform::ByteBuffer& bytes() const { return bytes_; }

 private:
  platform::ByteBuffer bytes_;
};

}  // namespace duomira::package
