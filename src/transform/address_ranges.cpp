/*
 * Formats, searches, merges and complements address ranges. Contains and ComplementOf expect the
 * ascending, non-touching lists that UnionOf returns.
 */
#include "transform/address_ranges.h"

#include <algorithm>

#include "image/hex_number.h"

namespace duomira::transform {

std::string FormatRange(image::AddressRange range) {
  std::string text = image::FormatAddress(range.first);
  if (range.last != range.first) text += "-" + image::FormatAddress(range.last);
  return text;
}

bool Contains(std::span<const image::AddressRange> ranges, std::uint32_t address) {
  // Binary search for the first range that ends at or after the address; that range holds it only
  // if it also starts at or before it.
  const auto range =
      std::partition_point(ranges.begin(), ranges.end(), [address](const image::AddressRange& r) { return r.last < address; });
  return range != ranges.end() && range->first <= address;
}

std::vector<image::AddressRange> UnionOf(std::vector<image::AddressRange> ranges) {
  std::sort(ranges.begin(), ranges.end(),
            [](const image::AddressRange& a, const image::AddressRange& b) { return a.first < b.first; });
  std::vector<image::AddressRange> merged;
  for (const image::AddressRange& range : ranges) {
    // 64-bit, so that last + 1 does not wrap at FFFFFFFF; ranges that only touch, such as 0-9 and
    // 10-20, join into 0-20.
    if (!merged.empty() && range.first <= std::uint64_t{merged.back().last} + 1) {
      merged.back().last = std::max(merged.back().last, range.last);
    } else {
      merged.push_back(range);
    }
  }
  return merged;
}

std::vector<image::AddressRange> ComplementOf(std::span<const image::AddressRange> ranges) {
  std::vector<image::AddressRange> outside;
  std::uint64_t next = 0;  // the first address not yet passed
  for (const image::AddressRange& range : ranges) {
    if (range.first > next) outside.push_back({static_cast<std::uint32_t>(next), range.first - 1});
    // A range ending at FFFFFFFF sets next to 2^32, so no range is added after it.
    next = std::uint64_t{range.last} + 1;
  }
  // An empty list gives the whole space, 0-FFFFFFFF.
  if (next <= 0xFFFFFFFF) outside.push_back({static_cast<std::uint32_t>(next), 0xFFFFFFFF});
  return outside;
}

}  // namespace duomira::transform
