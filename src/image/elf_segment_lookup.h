#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace duomira::image {

// A range of an ELF file's bytes: where a segment's or a section's bytes lie in the file.
struct FileRange {
  std::uint64_t offset;
  std::uint64_t size;
};

// Finds the first segment, in the order given (the program headers' order), whose file
// bytes hold a range, for ranges asked in ascending order of their offset: each segment
// and each question costs a logarithmic step, so that a file of many segments and many
// sections reads in n log n time, never n * m.
class SegmentLookup {
 public:
  explicit SegmentLookup(std::span<const FileRange> segments);

  // The index of the first segment that holds the range (a range of at least one byte), or
  // nullopt. The offsets asked must not decrease from one call to the next.
  std::optional<std::size_t> Holding(const FileRange& range);

 private:
  std::span<const FileRange> segments_;
  std::vector<std::size_t> byOffset_;  // the segments' indexes in ascending order of offset
  std::size_t started_ = 0;            // how many of byOffset_ start at or before the last offset asked
  std::size_t leaves_ = 1;             // the segments, rounded up to a power of two
  // A tree over the segments in their order: each node holds the highest end of file bytes
  // of the started segments below it (0: none), leaves from index leaves_ on.
  std::vector<std::uint64_t> highestEnd_;
};

}  // namespace duomira::image
