#include "platform/page_memory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace duomira::platform {

std::size_t PageSizeFor(std::size_t size) {
  static const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  return size >= kHugePagesFrom ? std::size_t{2} << 20 : page;
}

std::size_t RoundToPages(std::size_t size) {
  // A buffer that asks for huge pages ends on one: its last part would otherwise take
  // 4 KiB pages, up to 511 faults more (the system places such buffers on a huge page).
  const std::size_t unit = PageSizeFor(size);
  return (size + unit - 1) / unit * unit;
}

namespace {

// On a virtual machine the faults are most of what filling a fresh buffer costs. A buffer
// of two huge pages holds at least one whole one wherever it starts. Declining is no error.
void* PreferHugePages(void* pages, std::size_t size) {
  if (pages != MAP_FAILED && size >= kHugePagesFrom) ::madvise(pages, size, MADV_HUGEPAGE);
  return pages == MAP_FAILED ? nullptr : pages;
}

}  // namespace

void* AllocatePages(std::size_t size) {
  return PreferHugePages(::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0), size);
}

// mremap moves no bytes: the kernel hands the same pages on at another address if it must.
void* GrowPages(void* pages, std::size_t oldSize, std::size_t newSize) {
  return PreferHugePages(::mremap(pages, oldSize, newSize, MREMAP_MAYMOVE), newSize);
}

void FreePages(void* pages, std::size_t size) { ::munmap(pages, size); }

void FitHugePages(void* pages, std::size_t size, std::size_t used) {
  if (size < kHugePagesFrom || used == 0 || used > size) return;
  constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;
  const auto start = reinterpret_cast<std::uintptr_t>(pages);
  const std::uintptr_t last = (start + used - 1) / kHugePage * kHugePage;  // the huge page of the last byte
  if (last < start || start + used - last >= kHugePage / 2) return;
  ::madvise(reinterpret_cast<void*>(last), std::min(last + kHugePage, start + size) - last, MADV_NOHUGEPAGE);
}

bool MovePages(void* from, std::size_t size, void* to) {
  if (::mremap(from, size, size, MREMAP_MAYMOVE | MREMAP_FIXED, to) != MAP_FAILED) return true;
  // FitHugePages may have left the pages as two mappings, split where a huge page starts,
  // which mremap does not take as one: then a huge page at a time. Where one of those
  // fails, the pieces moved so far go back, so that nothing has changed.
  constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;
  const auto start = reinterpret_cast<std::uintptr_t>(from);
  const auto target = reinterpret_cast<std::uintptr_t>(to);
  const auto move = [](std::uintptr_t at, std::size_t length, std::uintptr_t destination) {
    return ::mremap(reinterpret_cast<void*>(at), length, length, MREMAP_MAYMOVE | MREMAP_FIXED,
                    reinterpret_cast<void*>(destination)) != MAP_FAILED;
  };
  const auto pieceEnd = [&](std::uintptr_t piece) { return std::min((piece / kHugePage + 1) * kHugePage, start + size); };
  for (std::uintptr_t piece = start; piece < start + size; piece = pieceEnd(piece)) {
    if (move(piece, pieceEnd(piece) - piece, target + (piece - start))) continue;
    for (std::uintptr_t back = start; back < piece; back = pieceEnd(back)) {
      // The way back leads to addresses just given up: a failure there leaves a buffer
      // with a hole, which nothing could go on with.
      if (!move(target + (back - start), pieceEnd(back) - back, back)) std::abort();
    }
    return false;
  }
  return true;
}

void DiscardPages(void* from, std::size_t size) {
  static const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
  const auto start = (reinterpret_cast<std::uintptr_t>(from) + page - 1) / page * page;
  const auto end = (reinterpret_cast<std::uintptr_t>(from) + size) / page * page;
  // Declining is no error: the pages then stay until the buffer goes.
  if (start < end) ::madvise(reinterpret_cast<void*>(start), end - start, MADV_DONTNEED);
}

}  // namespace duomira::platform
