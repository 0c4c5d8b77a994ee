/*
 * Keeps a DifferenceReport up to date as differences arrive in ascending address order, and
 * produces its lines on demand afterwards. Add extends the open range, and with kLines the current
 * run, whenever an address follows on from next_; otherwise it closes the open range (stored only
 * for kRanges) and starts a new one. Append splices in a report built over a later stretch,
 * shifting that report's run indices and pair places by this report's counts. At, FirstAtOrAfter
 * and BodyLine find a listed difference by binary search over the runs, then read its bytes from
 * the kept pairs or from the images' runs.
 */
#include "compare/difference_report.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "image/block_messages.h"

namespace duomira::compare {

DifferenceReport::DifferenceReport(ReportDetail detail, int addressWidth, const image::FirmwareImage& image1,
                                   const image::FirmwareImage& image2)
    : detail_(detail),
      width_(addressWidth),
      range1_(ShownRange::Of(image1)),
      range2_(ShownRange::Of(image2)),
      runs1_(image1.runs()),
      runs2_(image2.runs()),
      fill1_(image1.fill()),
      fill2_(image2.fill()) {
  const auto& r1 = range1_.defined();
  const auto& r2 = range2_.defined();
  // The defined ranges must overlap: 0x000..0x0FF and 0x100..0x1FF give max 0x100 > min 0x0FF, so
  // there is no common address and no body lines.
  hasCommonAddress_ = r1 && r2 && std::max(r1->first, r2->first) <= std::min(r1->last, r2->last);
}

void DifferenceReport::Add(std::uint32_t first, std::uint64_t length, DifferenceKind kind) {
  // next_ starts at ~0, which no 32-bit address equals, so the first Add never adjoins.
  const bool adjoins = first == next_;
  const auto kindBit = static_cast<std::uint8_t>(1u << static_cast<unsigned>(kind));
  if (count_ == 0) firstAddress_ = first;
  if (adjoins) {
    openRange_.length += length;
    openRange_.kinds |= kindBit;
  } else {
    // With count_ at 0 the open range is still the zero-initialised one, not a real range, so
    // nothing is stored.
    if (count_ != 0 && detail_ == ReportDetail::kRanges) {
      ranges_.push_back({openRange_.first, openRange_.last(), openRange_.kinds});
    }
    openRange_ = {first, length, kindBit};
    ++rangeCount_;
  }
  // A new run starts on a gap or on a change of kind: a kFile2Empty address right after a
  // kBothBytes one extends the range but opens a run. pairCount_ is read before AddDiffering
  // pushes this difference's pair, so it is the place of the run's first pair.
  if (detail_ == ReportDetail::kLines && (!adjoins || kind != runKind_)) {
    const std::uint32_t pair = kind == DifferenceKind::kBothBytes ? static_cast<std::uint32_t>(pairCount_) : 0;
    runs_.push_back({first, static_cast<std::uint32_t>(count_), static_cast<std::uint32_t>(kind) << 30 | pair});
  }
  runKind_ = kind;
  kindCounts_[static_cast<std::size_t>(kind)] += length;
  count_ += length;
  // Computed in 64 bits so that a range ending at 0xFFFFFFFF gives 2^32 rather than wrapping to 0.
  next_ = std::uint64_t{first} + length;
}

void DifferenceReport::Append(const DifferenceReport& later) {
  if (later.count_ == 0) return;
  // Later's first range, and its first run when of the same kind, go on from the open ones.
  const bool adjoins = later.firstAddress_ == next_;
  DifferenceRange open = later.openRange_;
  std::size_t laterRanges = 0;  // of later's closed ranges, the first one not merged
  // With one range, later's only range is its open one, so the merged range stays open; with more,
  // later's first closed range absorbs this open one and is stored, and later's open range becomes
  // this one's.
  if (adjoins) {
    if (later.rangeCount_ == 1) {
      open = {openRange_.first, openRange_.length + open.length, static_cast<std::uint8_t>(openRange_.kinds | open.kinds)};
    } else if (detail_ == ReportDetail::kRanges) {
      const StoredRange& first = later.ranges_.front();
      ranges_.push_back({openRange_.first, first.last, static_cast<std::uint8_t>(openRange_.kinds | first.kinds)});
      laterRanges = 1;
    }
  } else if (count_ != 0 && detail_ == ReportDetail::kRanges) {
    ranges_.push_back({openRange_.first, openRange_.last(), openRange_.kinds});
  }
  if (detail_ == ReportDetail::kRanges) {
    ranges_.reserve(ranges_.size() + later.ranges_.size() - laterRanges);
    for (std::size_t i = laterRanges; i < later.ranges_.size(); ++i) ranges_.push_back(later.ranges_[i]);
  }
  if (detail_ == ReportDetail::kLines) {
    // An adjoining first run of the same kind is dropped: this report's last run covers its
    // differences, because RunEnd ends a run at the next run's firstIndex.
    const std::size_t continued = adjoins && later.runs_.front().kind() == runKind_ ? 1 : 0;
    runs_.reserve(runs_.size() + later.runs_.size() - continued);
    for (std::size_t i = continued; i < later.runs_.size(); ++i) {
      Run run = later.runs_[i];
      // count_ and pairCount_ still hold this report's own totals here; they are raised only after
      // the copy.
      run.firstIndex += static_cast<std::uint32_t>(count_);
      if (run.kind() == DifferenceKind::kBothBytes) run.kindAndPair += static_cast<std::uint32_t>(pairCount_);
      runs_.push_back(run);
    }
    // A continued run finds its later pairs right behind its own.
    pairs_.resize(2 * (pairCount_ + later.pairCount_));
    std::copy_n(later.pairs_.data(), 2 * later.pairCount_, pairs_.data() + 2 * pairCount_);
    pairCount_ += later.pairCount_;
  }
  openRange_ = open;
  // The merged range is counted once, not in both reports.
  rangeCount_ += later.rangeCount_ - (adjoins ? 1 : 0);
  for (std::size_t kind = 0; kind < kindCounts_.size(); ++kind) kindCounts_[kind] += later.kindCounts_[kind];
  if (count_ == 0) firstAddress_ = later.firstAddress_;
  count_ += later.count_;
  next_ = later.next_;
  runKind_ = later.runKind_;
}

DifferenceTotals DifferenceReport::Totals() const {
  DifferenceTotals totals;
  totals.bothBytes = kindCounts_[static_cast<std::size_t>(DifferenceKind::kBothBytes)];
  totals.onlyFile1 = kindCounts_[static_cast<std::size_t>(DifferenceKind::kFile2Empty)];
  totals.onlyFile2 = kindCounts_[static_cast<std::size_t>(DifferenceKind::kFile1Empty)];
  totals.ranges = rangeCount_;
  // next_ - 1 is the last differing address: differences 0x10..0x1F give the span 0x10..0x1F.
  if (count_ != 0) totals.span = image::AddressRange{firstAddress_, static_cast<std::uint32_t>(next_ - 1)};
  return totals;
}

std::uint8_t DifferenceReport::ByteLookup::At(std::uint32_t address) const {
  const auto run =
      std::partition_point(runs_.begin(), runs_.end(), [address](const image::AddressRun& r) { return r.last() < address; });
  // The first run ending at or beyond the address; if it starts above it, the address lies in a
  // gap and reads as the fill.
  return run != runs_.end() && run->start <= address ? run->bytes[address - run->start] : fill_;
}

std::size_t DifferenceReport::RunOf(std::size_t index) const {
  // The last run that starts at or before the index.
  const auto after =
      std::upper_bound(runs_.begin(), runs_.end(), index, [](std::size_t value, const Run& r) { return value < r.firstIndex; });
  return after == runs_.begin() ? 0 : static_cast<std::size_t>(after - runs_.begin()) - 1;
}

Difference DifferenceReport::At(std::size_t index) const {
  if (detail_ != ReportDetail::kLines || index >= DifferenceCount()) {
    throw std::out_of_range("no listed difference " + std::to_string(index));
  }
  // Listed indices start at listedFirst_, after the differences added before BeginLines.
  const std::size_t global = listedFirst_ + index;
  const Run& run = runs_[RunOf(global)];
  const std::size_t offset = global - run.firstIndex;
  // A run at 0x200 with firstIndex 5 and global index 8 gives offset 3, address 0x203.
  const auto address = static_cast<std::uint32_t>(run.firstAddress + offset);
  switch (run.kind()) {
    case DifferenceKind::kBothBytes: {
      const std::size_t pair = 2 * (run.firstPair() + offset);
      return {address, run.kind(), pairs_[pair], pairs_[pair + 1]};
    }
    // File 2 is empty here: file 1's byte comes from its runs, file 2's column takes its fill.
    case DifferenceKind::kFile2Empty: return {address, run.kind(), ByteLookup(runs1_, fill1_).At(address), fill2_};
    case DifferenceKind::kFile1Empty: return {address, run.kind(), fill1_, ByteLookup(runs2_, fill2_).At(address)};
  }
  return {};
}

std::size_t DifferenceReport::FirstAtOrAfter(std::uint64_t address) const {
  // The first run that starts beyond the address; the one before it may still reach it.
  const auto after = std::upper_bound(runs_.begin(), runs_.end(), address,
                                      [](std::uint64_t value, const Run& r) { return value < r.firstAddress; });
  // Past every run the index is count_; a run starting at 0x100 with firstIndex 10 and four
  // differences maps 0x102 to 12, while 0x105 falls through to the next run's firstIndex.
  std::size_t global = after == runs_.end() ? count_ : after->firstIndex;
  if (after != runs_.begin()) {
    const std::size_t run = static_cast<std::size_t>(after - runs_.begin()) - 1;
    const std::uint64_t length = RunEnd(run) - runs_[run].firstIndex;
    if (address < runs_[run].firstAddress + length) global = runs_[run].firstIndex + (address - runs_[run].firstAddress);
  }
  // Addresses before the listed window give 0, those beyond it give DifferenceCount().
  return std::clamp(global, listedFirst_, listedEnd_) - listedFirst_;
}

std::size_t DifferenceReport::BodyLineCount() const {
  if (!hasCommonAddress_) return 0;
  // One header line plus one per difference, or the single no-differences line.
  return DifferenceCount() == 0 ? 1 : DifferenceCount() + 1;
}

std::string DifferenceReport::BodyLine(std::size_t index) const {
  if (index >= BodyLineCount()) throw std::out_of_range("no report line " + std::to_string(index));
  if (DifferenceCount() == 0) return std::string(kNoDifferences);
  if (index == 0) return HeaderLine(width_);
  const Difference d = At(index - 1);
  char text[kDifferenceLineRoom];
  // Put returns the end of what it wrote; the text has no terminator.
  return std::string(text, DifferenceLineLayout(width_).Put(text, d.address, d.kind, d.byte1, d.byte2));
}

std::vector<std::string> DifferenceReport::IgnoredLines() const {
  if (ignored_.empty()) return {};
  return {texts::Fill(texts::kIgnoredLine,
                      {std::to_string(ignoredAddresses_), std::to_string(ignored_.size()), std::to_string(ignoredDiffering_)})};
}

std::vector<std::string> DifferenceReport::RangeLines() const {
  if (!RangesDiffer()) return {};
  // A heading line, then one line per file with its printed first and last address.
  return {std::string(kRangesDiffer), RangeLine(image::kFile1Label, range1_.PrintedFirst(), range1_.PrintedLast(), width_),
          RangeLine(image::kFile2Label, range2_.PrintedFirst(), range2_.PrintedLast(), width_)};
}

}  // namespace duomira::compare
