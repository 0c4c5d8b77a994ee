#include "image/elf_segment_lookup.h"

#include <algorithm>
#include <numeric>

namespace duomira::image {

SegmentLookup::SegmentLookup(std::span<const FileRange> segments) : segments_(segments), byOffset_(segments.size()) {
  std::iota(byOffset_.begin(), byOffset_.end(), std::size_t{0});
  std::stable_sort(byOffset_.begin(), byOffset_.end(),
                   [segments](std::size_t a, std::size_t b) { return segments[a].offset < segments[b].offset; });
  while (leaves_ < segments.size()) leaves_ *= 2;
  highestEnd_.assign(2 * leaves_, 0);
}

std::optional<std::size_t> SegmentLookup::Holding(const FileRange& range) {
  // Every segment that starts at or before the range may hold it: it joins the tree.
  for (; started_ < byOffset_.size() && segments_[byOffset_[started_]].offset <= range.offset; ++started_) {
    const FileRange& segment = segments_[byOffset_[started_]];
    std::size_t node = leaves_ + byOffset_[started_];
    highestEnd_[node] = segment.offset + segment.size;  // within the file, so no overflow
    for (node /= 2; node != 0; node /= 2) highestEnd_[node] = std::max(highestEnd_[2 * node], highestEnd_[2 * node + 1]);
  }
  // The first started segment that reaches the range's end holds it.
  const std::uint64_t end = range.offset + range.size;
  if (highestEnd_[1] < end) return std::nullopt;
  std::size_t node = 1;
  while (node < leaves_) node = highestEnd_[2 * node] >= end ? 2 * node : 2 * node + 1;
  return node - leaves_;
}

}  // namespace duomira::image
