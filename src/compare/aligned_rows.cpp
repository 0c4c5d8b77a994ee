/*
 * Builds and queries the row list of the side-by-side view, and picks out each row's bytes and
 * marks. The constructor walks the spans of rows that hold data in either image and records them
 * as stretches, with a folded stretch for each gap between them. RowAt and RowOf binary-search
 * those stretches by row index or by line. BytesInRow, DifferencesInRow and IgnoredInRow each give
 * a 16-bit mask for one row, with bit k standing for rowAddress + k.
 */
#include "compare/aligned_rows.h"

#include <algorithm>
#include <cassert>

namespace duomira::compare {

AlignedRows::AlignedRows(const image::FirmwareImage& image1, const image::FirmwareImage& image2) {
  // rows.first and rows.last are used as line numbers (address / 16), both included, with each
  // span starting after the previous one ends.
  for (const image::RowSpan& rows : image::RowsWithData({image1.runs(), image2.runs()})) {
    if (!stretches_.empty()) {
      const Stretch& before = stretches_.back();
      const std::uint64_t gapStart = before.firstLine + before.lines;
      stretches_.push_back({rowCount_, gapStart, rows.first - gapStart, true});
      ++rowCount_;
    }
    const std::uint64_t count = rows.last - rows.first + 1;
    stretches_.push_back({rowCount_, rows.first, count, false});
    rowCount_ += count;
  }
}

AlignedRows::Row AlignedRows::RowAt(std::uint64_t index) const {
  assert(index < rowCount_);
  // Finds the last stretch whose first row is at or below index. The assert, and the first stretch
  // starting at row 0, keep the step back inside the vector.
  const Stretch& stretch = *(std::upper_bound(stretches_.begin(), stretches_.end(), index,
                                              [](std::uint64_t value, const Stretch& s) { return value < s.firstRow; }) -
                             1);
  // A folded row stands for its whole stretch: the address of its first line, and a length of
  // lines × 16.
  if (stretch.folded) return {true, static_cast<std::uint32_t>(stretch.firstLine * kRowBytes), stretch.lines * kRowBytes};
  // Inside a data stretch, the row is index − firstRow lines on. With firstRow 5 and firstLine 10,
  // row 7 shows address 12 × 16 = 0xC0.
  return {false, static_cast<std::uint32_t>((stretch.firstLine + (index - stretch.firstRow)) * kRowBytes), kRowBytes};
}

std::uint64_t AlignedRows::RowOf(std::uint32_t address) const {
  if (stretches_.empty()) return 0;
  const std::uint64_t line = address / kRowBytes;
  const auto after = std::upper_bound(stretches_.begin(), stretches_.end(), line,
                                      [](std::uint64_t value, const Stretch& s) { return value < s.firstLine; });
  // An address below the first stretch maps to row 0.
  if (after == stretches_.begin()) return 0;
  const Stretch& stretch = *(after - 1);
  if (stretch.folded) return stretch.firstRow;
  // Past the last line of the last stretch, the min holds the result to that stretch's last row.
  // An address in a gap shows as the folded row.
  return stretch.firstRow + std::min(line - stretch.firstLine, stretch.lines - 1);
}

RowBytes BytesInRow(const image::FirmwareImage& image, std::uint32_t rowAddress) {
  RowBytes row;
  const auto& runs = image.runs();
  // The end is computed in 64 bits, so a row at 0xFFFFFFF0 ends at 2^32 rather than wrapping to 0.
  const std::uint64_t end = std::uint64_t{rowAddress} + AlignedRows::kRowBytes;
  auto run =
      std::partition_point(runs.begin(), runs.end(), [rowAddress](const image::AddressRun& r) { return r.last() < rowAddress; });
  for (; run != runs.end() && run->start < end; ++run) {
    const std::uint64_t from = std::max<std::uint64_t>(run->start, rowAddress);
    const std::uint64_t to = std::min(run->end(), end);
    for (std::uint64_t a = from; a < to; ++a) {
      const auto k = static_cast<unsigned>(a - rowAddress);
      row.values[k] = run->bytes[a - run->start];
      row.defined = static_cast<std::uint16_t>(row.defined | 1u << k);
    }
  }
  return row;
}

std::uint16_t DifferencesInRow(const DifferenceReport& report, std::uint32_t rowAddress) {
  std::uint16_t mask = 0;
  const std::uint64_t end = std::uint64_t{rowAddress} + AlignedRows::kRowBytes;
  // Starts at the first listed difference at or after the row and stops at the first one past it,
  // so only the row's entries are visited.
  for (std::size_t index = report.FirstAtOrAfter(rowAddress); index < report.DifferenceCount(); ++index) {
    const std::uint32_t address = report.At(index).address;
    if (address >= end) break;
    mask = static_cast<std::uint16_t>(mask | 1u << (address - rowAddress));
  }
  return mask;
}

std::uint16_t IgnoredInRow(const DifferenceReport& report, std::uint32_t rowAddress) {
  const std::vector<image::AddressRange>& ignored = report.IgnoredRanges();
  const std::uint64_t end = std::uint64_t{rowAddress} + AlignedRows::kRowBytes;
  std::uint16_t mask = 0;
  // The ranges are sorted and apart: those that reach into the row follow the first that
  // ends in it or after it.
  auto range = std::partition_point(ignored.begin(), ignored.end(),
                                    [rowAddress](const image::AddressRange& r) { return r.last < rowAddress; });
  for (; range != ignored.end() && range->first < end; ++range) {
    const std::uint64_t from = std::max<std::uint64_t>(range->first, rowAddress);
    // last + 1 is computed in 64 bits, so a range ending at 0xFFFFFFFF does not wrap to 0.
    const std::uint64_t to = std::min<std::uint64_t>(std::uint64_t{range->last} + 1, end);
    for (std::uint64_t address = from; address < to; ++address)
      mask = static_cast<std::uint16_t>(mask | 1u << (address - rowAddress));
  }
  return mask;
}

std::string FoldedRowText(const AlignedRows::Row& row) { return image::FoldedRowText(row.address, row.length); }

}  // namespace duomira::compare
