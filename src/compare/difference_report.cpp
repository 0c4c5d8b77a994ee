#include "compare/difference_report.h"

#include <algorithm>
#include <cassert>

#include "image/block_messages.h"

namespace duomira::compare {

DifferenceReport::DifferenceReport(int addressWidth, bool hasCommonAddress, image::AddressRange range1,
                                   image::AddressRange range2)
    : width_(addressWidth), hasCommonAddress_(hasCommonAddress), range1_(range1), range2_(range2) {}

DifferenceTotals DifferenceReport::Totals() const {
  DifferenceTotals totals;
  totals.bothBytes = kindCounts_[static_cast<std::size_t>(DifferenceKind::kBothBytes)];
  totals.onlyFile1 = kindCounts_[static_cast<std::size_t>(DifferenceKind::kFile2Empty)];
  totals.onlyFile2 = kindCounts_[static_cast<std::size_t>(DifferenceKind::kFile1Empty)];
  totals.ranges = rangeCount_;
  if (count_ != 0) totals.span = image::AddressRange{runs_.front().firstAddress, static_cast<std::uint32_t>(runContinuesAt_ - 1)};
  return totals;
}

std::size_t DifferenceReport::BodyLineCount() const {
  if (!hasCommonAddress_) return 0;
  return count_ == 0 ? 1 : count_ + 1;
}

std::size_t DifferenceReport::FormatDifference(char* out, const Run& run, std::size_t line) const {
  const auto address = static_cast<std::uint32_t>(run.firstAddress + (line - run.firstLine));
  return FormatDifferenceLine(out, width_, address, run.kind, bytes_[2 * line], bytes_[2 * line + 1]);
}

std::string DifferenceReport::BodyLine(std::size_t index) const {
  assert(index < BodyLineCount());
  if (count_ == 0) return std::string(kNoDifferences);
  if (index == 0) return HeaderLine(width_);
  const std::size_t line = index - 1;
  char text[kMaxDifferenceLine];
  return std::string(text, FormatDifference(text, runs_[RunOf(line)], line));
}

std::size_t DifferenceReport::RunOf(std::size_t index) const {
  // The last run that starts at or before the index.
  return static_cast<std::size_t>(std::upper_bound(runs_.begin(), runs_.end(), index,
                                                   [](std::size_t value, const Run& r) { return value < r.firstLine; }) -
                                  runs_.begin()) -
         1;
}

DifferenceReport::Difference DifferenceReport::At(std::size_t index) const {
  assert(index < count_);
  const Run& run = runs_[RunOf(index)];
  return {static_cast<std::uint32_t>(run.firstAddress + (index - run.firstLine)), run.kind, bytes_[2 * index],
          bytes_[2 * index + 1]};
}

std::size_t DifferenceReport::FirstAtOrAfter(std::uint64_t address) const {
  // The first run that starts beyond the address; the one before it may still reach it.
  const auto after = std::upper_bound(runs_.begin(), runs_.end(), address,
                                      [](std::uint64_t value, const Run& r) { return value < r.firstAddress; });
  if (after != runs_.begin()) {
    const std::size_t run = static_cast<std::size_t>(after - runs_.begin()) - 1;
    const std::uint64_t length = RunEnd(run) - runs_[run].firstLine;
    if (address < runs_[run].firstAddress + length) return runs_[run].firstLine + (address - runs_[run].firstAddress);
  }
  return after == runs_.end() ? count_ : after->firstLine;
}

std::vector<std::string> DifferenceReport::RangeLines() const {
  if (!RangesDiffer()) return {};
  return {std::string(kRangesDiffer), RangeLine(image::kFile1Label, range1_.first, range1_.last, width_),
          RangeLine(image::kFile2Label, range2_.first, range2_.last, width_)};
}

}  // namespace duomira::compare
