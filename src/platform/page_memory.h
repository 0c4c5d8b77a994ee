#pragma once

#include <cstddef>

namespace duomira::platform {

// Memory straight from the system in whole pages, which comes zero-filled without being
// touched: a buffer that never handed out a byte knows it is zero at no cost.

// Buffers of this size and more ask for huge pages where the system gives them on request:
// a first touch of 2 MiB then costs one fault instead of 512.
inline constexpr std::size_t kHugePagesFrom = std::size_t{4} << 20;

// The size of the pages a buffer of `size` bytes takes: huge pages from kHugePagesFrom on
// where the system gives them on request.
std::size_t PageSizeFor(std::size_t size);

// Rounds a size up to whole pages of PageSizeFor(size).
std::size_t RoundToPages(std::size_t size);

// `size` (whole pages) zeroed bytes; nullptr when the system has none to give.
void* AllocatePages(std::size_t size);

// Grows pages from AllocatePages (or an earlier GrowPages) to newSize bytes, keeping the
// first oldSize and zeroing the rest; nullptr, with the old pages kept, when memory runs out
// or the pages cannot grow where they are (FitHugePages may have left them as two parts).
void* GrowPages(void* pages, std::size_t oldSize, std::size_t newSize);

void FreePages(void* pages, std::size_t size);

// For pages from AllocatePages or GrowPages (`size` bytes) of which the first `used` will be
// filled: no huge page at the end where those bytes fill less than half of it, which would
// cost up to 2 MiB of memory to spare a few hundred faults.
void FitHugePages(void* pages, std::size_t size, std::size_t used);

// Moves `size` bytes of pages from AllocatePages, at `from`, to `to` (whole pages inside other
// pages from AllocatePages, whose pages there it replaces), without copying a byte: the
// pages at `from` are gone after. False, with nothing changed, where the system cannot.
bool MovePages(void* from, std::size_t size, void* to);

// Gives the whole pages within the `size` bytes from `from`, inside pages from
// AllocatePages, back to the system at once, for bytes that are not read again: what
// they hold after is undefined. The rest of the pages stays as it was.
void DiscardPages(void* from, std::size_t size);

}  // namespace duomira::platform
