#pragma once

#include <cstddef>
#include <cstring>
#include <type_traits>

#include "platform/byte_buffer.h"

namespace duomira::platform {

// An array of plain values that grows at the end in the system's pages, as ByteBuffer does:
// growing moves no element and asks for huge pages when large, so that an array of
// millions of small entries (a report's runs of differences) grows at the cost of its bytes.
template <class T>
class GrowingArray {
  static_assert(std::is_trivially_copyable_v<T>);

 public:
  void push_back(const T& value) {
    const std::size_t offset = bytes_.size();
    bytes_.resize(offset + sizeof(T));
    std::memcpy(bytes_.data() + offset, &value, sizeof(T));
  }
  // Makes room for `count` values in all, so that pushing up to them grows nothing.
  void reserve(std::size_t count) { bytes_.reserve(count * sizeof(T)); }

  std::size_t size() const { return bytes_.size() / sizeof(T); }
  bool empty() const { return bytes_.empty(); }
  const T* begin() const { return reinterpret_cast<const T*>(bytes_.data()); }
  const T* end() const { return begin() + size(); }
  const T& operator[](std::size_t index) const { return begin()[index]; }
  const T& front() const { return *begin(); }
  const T& back() const { return end()[-1]; }

 private:
  ByteBuffer bytes_;
};

}  // namespace duomira::platform
