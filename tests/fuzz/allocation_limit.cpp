// Linked into the libFuzzer programs only. An image is laid out flat by address, so a
// single record near 0x7FFFFFFF asks for buffers of 2 GiB. Under the fuzzer any request
// for more than kLimit bytes of memory fails instead, whether it goes to malloc (through
// the sanitizer's options) or maps memory directly (through the linker's --wrap of mmap
// and mremap): that reaches the same out-of-memory path as a machine without the memory,
// and keeps every run small and fast. Files are mapped at any size.
#include <sys/mman.h>

#include <cerrno>
#include <cstdarg>
#include <cstddef>

namespace {

constexpr std::size_t kLimit = std::size_t{32} << 20;

}  // namespace

extern "C" {

const char* __asan_default_options() { return "allocator_may_return_null=1:max_allocation_size_mb=32"; }

void* __real_mmap(void* address, std::size_t length, int protection, int flags, int fd, off_t offset);
void* __real_mremap(void* oldAddress, std::size_t oldSize, std::size_t newSize, int flags, ...);

void* __wrap_mmap(void* address, std::size_t length, int protection, int flags, int fd, off_t offset) {
  if ((flags & MAP_ANONYMOUS) != 0 && length > kLimit) {
    errno = ENOMEM;
    return MAP_FAILED;
  }
  return __real_mmap(address, length, protection, flags, fd, offset);
}

void* __wrap_mremap(void* oldAddress, std::size_t oldSize, std::size_t newSize, int flags, ...) {
  if (newSize > kLimit) {
    errno = ENOMEM;
    return MAP_FAILED;
  }
  va_list rest;
  va_start(rest, flags);
  void* const newAddress = (flags & MREMAP_FIXED) != 0 ? va_arg(rest, void*) : nullptr;
  va_end(rest);
  return __real_mremap(oldAddress, oldSize, newSize, flags, newAddress);
}

}  // extern "C"
