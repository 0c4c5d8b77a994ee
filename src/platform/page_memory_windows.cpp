#include "platform/page_memory.h"

#include <windows.h>

#include <cstring>

namespace duomira::platform {

std::size_t RoundToPages(std::size_t size) {
  static const std::size_t page = [] {
    SYSTEM_INFO info;
    ::GetSystemInfo(&info);
    return static_cast<std::size_t>(info.dwPageSize);
  }();
  return (size + page - 1) / page * page;
}

void* AllocatePages(std::size_t size) { return ::VirtualAlloc(nullptr, size, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE); }

// Windows cannot move pages to a larger range, so the bytes are copied; the buffer doubles
// as it grows, which keeps the copies at linear cost.
void* GrowPages(void* pages, std::size_t oldSize, std::size_t newSize) {
  void* grown = AllocatePages(newSize);
  if (grown == nullptr) return nullptr;
  std::memcpy(grown, pages, oldSize);
  FreePages(pages, oldSize);
  return grown;
}

void FreePages(void* pages, std::size_t) { ::VirtualFree(pages, 0, MEM_RELEASE); }

}  // namespace duomira::platform
