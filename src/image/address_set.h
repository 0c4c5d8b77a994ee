#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "image/firmware_image.h"

namespace duomira::image {

// A set of addresses kept as ascending ranges that neither overlap nor adjoin, such as the
// addresses a comparison ignores.
class AddressSet {
 public:
  AddressSet() = default;
  // The addresses of the ranges given, in any order, overlapping or not.
  explicit AddressSet(std::vector<AddressRange> ranges);

  const std::vector<AddressRange>& ranges() const { return ranges_; }
  bool empty() const { return ranges_.empty(); }
  std::uint64_t AddressCount() const;
  bool Contains(std::uint32_t address) const;

  // Cuts first..last into the stretches outside the set and those inside, in ascending
  // order: outside(from, to) and inside(from, to) for each, both ends included.
  template <class Outside, class Inside>
  void Split(std::uint32_t first, std::uint32_t last, Outside&& outside, Inside&& inside) const;

 private:
  std::vector<AddressRange> ranges_;
};

template <class Outside, class Inside>
void AddressSet::Split(std::uint32_t first, std::uint32_t last, Outside&& outside, Inside&& inside) const {
  auto range = std::partition_point(ranges_.begin(), ranges_.end(), [first](const AddressRange& r) { return r.last < first; });
  std::uint64_t at = first;
  for (; range != ranges_.end() && range->first <= last; ++range) {
    if (range->first > at) outside(static_cast<std::uint32_t>(at), range->first - 1);
    const std::uint32_t from = std::max<std::uint32_t>(static_cast<std::uint32_t>(at), range->first);
    const std::uint32_t to = std::min(range->last, last);
    inside(from, to);
    at = std::uint64_t{to} + 1;
  }
  if (at <= last) outside(static_cast<std::uint32_t>(at), last);
}

}  // namespace duomira::image
