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
  // The last run that starts at or before the line holds it.
  const auto run = std::upper_bound(runs_.begin(), runs_.end(), line,
                                    [](std::size_t value, const Run& r) { return value < r.firstLine; }) - 1;
  char text[kMaxDifferenceLine];
  return std::string(text, FormatDifference(text, *run, line));
}

std::vector<std::string> DifferenceReport::RangeLines() const {
  if (!RangesDiffer()) return {};
  return {std::string(kRangesDiffer), RangeLine(image::kFile1Label, range1_.first, range1_.last, width_),
          RangeLine(image::kFile2Label, range2_.first, range2_.last, width_)};
}

}  // namespace duomira::compare
