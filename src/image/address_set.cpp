/*
 * Sorts the given ranges by start and merges each one that overlaps or adjoins the last kept
 * range, so lookups can binary-search the result.
 */
#include "image/address_set.h"

namespace duomira::image {

AddressSet::AddressSet(std::vector<AddressRange> ranges) {
  std::sort(ranges.begin(), ranges.end(), [](const AddressRange& a, const AddressRange& b) { return a.first < b.first; });
  for (const AddressRange& range : ranges) {
    // The sum is 64-bit so a last of 0xFFFFFFFF does not wrap; 0x10..0x1F and 0x20..0x2F merge
    // into one range.
    if (!ranges_.empty() && std::uint64_t{ranges_.back().last} + 1 >= range.first) {
      ranges_.back().last = std::max(ranges_.back().last, range.last);
    } else {
      ranges_.push_back(range);
    }
  }
}

std::uint64_t AddressSet::AddressCount() const {
  std::uint64_t count = 0;
  for (const AddressRange& range : ranges_) count += std::uint64_t{range.last} - range.first + 1;
  return count;
}

bool AddressSet::Contains(std::uint32_t address) const {
  const auto range =
      std::partition_point(ranges_.begin(), ranges_.end(), [address](const AddressRange& r) { return r.last < address; });
  return range != ranges_.end() && range->first <= address;
}

}  // namespace duomira::image
