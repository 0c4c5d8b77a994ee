#include "platform/page_memory.h"

#include <windows.h>

#include <cstdint>
#include <cstring>

namespace duomira::platform {

std::size_t PageSizeFor(std::size_t) {
  static const std::size_t page = [] {
    SYSTEM_INFO info;
    ::GetSystemInfo(&info);
    return static_cast<std::size_t>(info.dwPageSize);
  }();
  return page;
}

std::size_t RoundToPages(std::size_t size) {
  const std::size_t page = PageSizeFor(size);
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

// Windows gives huge pages only to programs allowed to lock memory, which this one is not.
void FitHugePages(void*, std::size_t, std::size_t) {}

// Windows maps no pages to another place.
bool MovePages(void*, std::size_t, void*) { return false; }

void DiscardPages(void* from, std::size_t size) {
  static const auto page = static_cast<std::uintptr_t>(RoundToPages(1));
  const auto start = (reinterpret_cast<std::uintptr_t>(from) + page - 1) / page * page;
  const auto end = (reinterpret_cast<std::uintptr_t>(from) + size) / page * page;
  // Decommitted pages stay reserved, and FreePages releases them with the rest.
  if (start < end) ::VirtualFree(reinterpret_cast<void*>(start), end - start, MEM_DECOMMIT);
}

}  // namespace duomira::platform
