#include "platform/page_memory.h"

#include <sys/mman.h>
#include <unistd.h>

namespace duomira::platform {

std::size_t RoundToPages(std::size_t size) {
  static const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  return (size + page - 1) / page * page;
}

void* AllocatePages(std::size_t size) {
  void* pages = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  return pages == MAP_FAILED ? nullptr : pages;
}

// mremap moves no bytes: the kernel hands the same pages on at another address if it must.
void* GrowPages(void* pages, std::size_t oldSize, std::size_t newSize) {
  void* grown = ::mremap(pages, oldSize, newSize, MREMAP_MAYMOVE);
  return grown == MAP_FAILED ? nullptr : grown;
}

void FreePages(void* pages, std::size_t size) { ::munmap(pages, size); }

}  // namespace duomira::platform
