#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "compare/difference_line.h"
#include "compare/report_text.h"
#include "compare/shown_range.h"
#include "image/firmware_image.h"
#include "platform/byte_buffer.h"
#include "platform/growing_array.h"

namespace duomira::compare {

// How much a report keeps of a comparison; the report form asks for what it tells.
enum class ReportDetail {
  kTotals,  // the totals only, nothing per difference or range (the summary)
  kRanges,  // the totals and each range of differences (the ranges, JSON without lines)
  kLines,   // every difference by address (the lines, CSV, JSON with lines, the window)
};

// How much differs: the differing addresses by kind and the ranges they form.
struct DifferenceTotals {
  std::uint64_t bothBytes = 0;  // both images define the address, with other bytes
  std::uint64_t onlyFile1 = 0;  // only file 1 defines it ("空" for file 2)
  std::uint64_t onlyFile2 = 0;  // only file 2 defines it ("空" for file 1)
  std::uint64_t ranges = 0;
  std::optional<image::AddressRange> span;  // the first and the last differing address

  std::uint64_t differing() const { return bothBytes + onlyFile1 + onlyFile2; }
};

// What a comparison was told to ignore: the ranges of addresses, how many addresses they
// hold, and how many of those would have differed.
struct IgnoredTotals {
  std::uint64_t addresses = 0;
  std::uint64_t ranges = 0;
  std::uint64_t differing = 0;
};

// A maximal stretch of consecutive differing addresses and the kinds of difference in it,
// one bit per DifferenceKind.
struct DifferenceRange {
  std::uint32_t first;
  std::uint64_t length;
  std::uint8_t kinds;

  std::uint32_t last() const { return static_cast<std::uint32_t>(first + (length - 1)); }
  bool Has(DifferenceKind kind) const { return (kinds & (1u << static_cast<unsigned>(kind))) != 0; }
};

// One difference: its address, its kind and the byte of each file there (the fill where
// a file leaves the address undefined; meaningless in a column that reads "空").
struct Difference {
  std::uint32_t address;
  DifferenceKind kind;
  std::uint8_t byte1;
  std::uint8_t byte2;
};

// The outcome of comparing two images, kept compactly. Every address that differs counts:
// inside the range both images cover by the rules of the compare mode, outside it every
// address that only one image defines. The lines of the report (the differences it lists)
// are those inside the common range only.
//
// With ReportDetail::kLines, consecutive differences of one kind form a run that stores its
// first address once; the bytes are looked up in the images when a line is made, so the
// images must outlive the report. Lines are produced on demand, in order or by index,
// never stored as text.
//
// Applied to a text pane: when the images share an address, the body lines replace the
// whole pane (the header and the difference lines, or "没有差异!"); otherwise the pane
// keeps its text. Then the range lines, if any, are appended.
class DifferenceReport {
 public:
  // image1, image2: the images compared, which the lines read their bytes from.
  DifferenceReport(ReportDetail detail, int addressWidth, const image::FirmwareImage& image1, const image::FirmwareImage& image2);

  // Adds an address both images define with other bytes; addresses come in ascending order.
  void AddDiffering(std::uint32_t address, std::uint8_t byte1, std::uint8_t byte2) {
    if (address == next_ && runKind_ == DifferenceKind::kBothBytes) {
      // The common case of a dense stretch: the run and the range go on.
      ++kindCounts_[static_cast<std::size_t>(DifferenceKind::kBothBytes)];
      ++openRange_.length;
      ++count_;
      ++next_;
    } else {
      Add(address, 1, DifferenceKind::kBothBytes);
    }
    if (detail_ == ReportDetail::kLines) {
      pairs_.resize(2 * pairCount_ + 2);
      pairs_[2 * pairCount_] = byte1;
      pairs_[2 * pairCount_ + 1] = byte2;
      ++pairCount_;
    }
  }
  // Adds `length` addresses from `first` on that only one image defines (kind kFile1Empty or
  // kFile2Empty); their bytes are looked up in the image when a line is made.
  void AddOneSided(std::uint32_t first, std::uint64_t length, DifferenceKind kind) { Add(first, length, kind); }
  // Adds what `later` holds, a report of the same images, detail and width, as if each of
  // its differences had been added here in turn: a stretch compared apart (on another
  // core) that lies beyond every address added so far.
  void Append(const DifferenceReport& later);
  // The differences added from BeginLines to EndLines are the ones the report lists: those
  // inside the common range. Without these calls the report lists none.
  void BeginLines() { listedFirst_ = count_; }
  // Every address either image covers was compared: ranges that differ are no difference
  // of their own.
  void SetRangesCompared() { rangesCompared_ = true; }
  void EndLines() { listedEnd_ = count_; }

  ReportDetail Detail() const { return detail_; }
  int AddressWidth() const { return width_; }
  bool HasCommonAddress() const { return hasCommonAddress_; }
  bool RangesDiffer() const { return !(range1_ == range2_); }
  // True when the report tells of any difference: a differing byte or differing ranges.
  // Ranges differ only where one image defines addresses the other does not cover, which
  // are differences unless they were ignored.
  bool FoundDifferences() const { return count_ > 0 || (RangesDiffer() && ignored_.empty() && !rangesCompared_); }

  // The addresses the comparison ignored, and how many of them differ (not counted above).
  void SetIgnored(std::vector<image::AddressRange> ranges, std::uint64_t addresses, std::uint64_t differing) {
    ignored_ = std::move(ranges);
    ignoredAddresses_ = addresses;
    ignoredDiffering_ = differing;
  }
  const std::vector<image::AddressRange>& IgnoredRanges() const { return ignored_; }
  IgnoredTotals Ignored() const { return {ignoredAddresses_, ignored_.size(), ignoredDiffering_}; }

  // How much differs, and where, inside and outside the common range; kept up as
  // differences are added, so it costs nothing.
  DifferenceTotals Totals() const;
  // Calls visit(const DifferenceRange&) for each maximal stretch of consecutive differing
  // addresses, in ascending order. Needs kRanges or kLines.
  template <class Visit>
  void ForEachRange(Visit&& visit) const;
  // Calls visit(Difference) for every difference in ascending order, also outside
  // the common range, at most `limit` of them. Needs kLines.
  template <class Visit>
  void ForEachDifference(Visit&& visit, std::size_t limit = SIZE_MAX) const {
    Walk(0, std::min(limit, count_), visit);
  }

  // The differences listed as lines: those inside the common range. Needs kLines.
  std::size_t DifferenceCount() const { return listedEnd_ - listedFirst_; }
  // One listed difference by its place in address order (below DifferenceCount()).
  Difference At(std::size_t index) const;
  // The index of the first listed difference at or after address; DifferenceCount() when none.
  std::size_t FirstAtOrAfter(std::uint64_t address) const;
  // Calls visit(Difference) for each listed difference in order, at most `limit`.
  template <class Visit>
  void ForEachListedDifference(Visit&& visit, std::size_t limit = SIZE_MAX) const {
    Walk(listedFirst_, listedFirst_ + std::min(limit, DifferenceCount()), visit);
  }

  // The lines that replace the pane: none without a common address.
  std::size_t BodyLineCount() const;
  std::string BodyLine(std::size_t index) const;
  // Calls visit(std::string_view) for each body line in order; the view lives until the
  // next call.
  template <class Visit>
  void ForEachBodyLine(Visit&& visit) const;
  // Writes each body line in order where the caller wants it: place(maxLength) gives room
  // for a line, end(char* behindLastByte) takes it when written.
  template <class Place, class End>
  void WriteBodyLines(Place&& place, End&& end) const;

  // "文件长度或地址空间不同" and the two range lines, or nothing when the ranges agree.
  std::vector<std::string> RangeLines() const;
  // The line telling how much was ignored, or nothing when nothing was.
  std::vector<std::string> IgnoredLines() const;

 private:
  // Consecutive differences of one kind.
  struct Run {
    std::uint32_t firstAddress;
    std::uint32_t firstIndex;  // among all differences; 2^32 addresses keep it in 32 bits
    // The kind in the top two bits, below them the place of the run's first pair of bytes
    // for kBothBytes: pairs_ holds fewer than 2^30 of them.
    std::uint32_t kindAndPair;

    DifferenceKind kind() const { return static_cast<DifferenceKind>(kindAndPair >> 30); }
    std::uint32_t firstPair() const { return kindAndPair & 0x3FFFFFFF; }
  };
  static_assert(platform::ByteBuffer::kMaxSize / 2 <= 0x3FFFFFFF);

  void Add(std::uint32_t first, std::uint64_t length, DifferenceKind kind);
  // A closed range as the ranges detail keeps it.
  struct StoredRange {
    std::uint32_t first;
    std::uint32_t last;
    std::uint8_t kinds;
  };

  // An image's bytes by address, for the addresses it defines.
  class ByteLookup {
   public:
    ByteLookup(std::span<const image::AddressRun> runs, std::uint8_t fill) : runs_(runs), fill_(fill) {}
    // The byte at a defined address at or beyond the one asked before, and those after it in
    // its run; ascending addresses cost no search.
    const std::uint8_t* Next(std::uint32_t address) {
      while (runs_[at_].last() < address) ++at_;
      return runs_[at_].bytes.data() + (address - runs_[at_].start);
    }
    // The byte at any address, the fill where the image leaves it undefined.
    std::uint8_t At(std::uint32_t address) const;

   private:
    std::span<const image::AddressRun> runs_;
    std::uint8_t fill_;
    std::size_t at_ = 0;
  };

  std::size_t RunEnd(std::size_t run) const { return run + 1 < runs_.size() ? runs_[run + 1].firstIndex : count_; }
  // The run that holds the index-th difference.
  std::size_t RunOf(std::size_t index) const;
  // Calls visit(Difference) for the differences from index `from` to `to` - 1.
  template <class Visit>
  void Walk(std::size_t from, std::size_t to, Visit&& visit) const;

  ReportDetail detail_;
  int width_;
  bool hasCommonAddress_;
  ShownRange range1_;
  ShownRange range2_;
  std::span<const image::AddressRun> runs1_;  // the images' runs, where the lines find their bytes
  std::span<const image::AddressRun> runs2_;
  std::uint8_t fill1_;
  std::uint8_t fill2_;

  platform::GrowingArray<Run> runs_;  // kLines
  platform::ByteBuffer pairs_;        // kLines: the bytes of file 1 and 2 of each kBothBytes difference
  std::size_t pairCount_ = 0;
  platform::GrowingArray<StoredRange> ranges_;  // kRanges: every range but the open one
  DifferenceRange openRange_{};                 // the range the next adjoining difference extends
  std::size_t count_ = 0;
  std::size_t listedFirst_ = 0;
  std::size_t listedEnd_ = 0;
  std::array<std::uint64_t, 3> kindCounts_{};  // by DifferenceKind
  std::uint64_t rangeCount_ = 0;
  std::uint32_t firstAddress_ = 0;  // of the first difference
  // The address and kind with which the next difference extends the open range and run.
  std::uint64_t next_ = ~std::uint64_t{0};
  DifferenceKind runKind_ = DifferenceKind::kBothBytes;
  std::vector<image::AddressRange> ignored_;
  std::uint64_t ignoredAddresses_ = 0;
  std::uint64_t ignoredDiffering_ = 0;
  bool rangesCompared_ = false;
};

template <class Visit>
void DifferenceReport::Walk(std::size_t from, std::size_t to, Visit&& visit) const {
  if (from >= to) return;
  ByteLookup lookup1(runs1_, fill1_);
  ByteLookup lookup2(runs2_, fill2_);
  for (std::size_t run = RunOf(from); run < runs_.size() && runs_[run].firstIndex < to; ++run) {
    const Run& r = runs_[run];
    const std::size_t first = std::max<std::size_t>(from, r.firstIndex);
    const std::size_t last = std::min(RunEnd(run), to);
    const DifferenceKind kind = r.kind();
    auto address = static_cast<std::uint32_t>(r.firstAddress + (first - r.firstIndex));
    // Where the two columns' bytes come from, and the step from one to the next: a pair
    // kept for each byte that both define, else the image that defines it alone and the
    // other's fill (its column reads "空").
    const std::uint8_t* byte1 = &fill1_;
    const std::uint8_t* byte2 = &fill2_;
    std::size_t step1 = 0;
    std::size_t step2 = 0;
    if (kind == DifferenceKind::kBothBytes) {
      byte1 = pairs_.data() + 2 * (r.firstPair() + (first - r.firstIndex));
      byte2 = byte1 + 1;
      step1 = step2 = 2;
    } else if (kind == DifferenceKind::kFile2Empty) {
      byte1 = lookup1.Next(address);  // a one-sided run lies in one run of its image
      step1 = 1;
    } else {
      byte2 = lookup2.Next(address);
      step2 = 1;
    }
    for (std::size_t index = first; index < last; ++index, ++address, byte1 += step1, byte2 += step2) {
      visit(Difference{address, kind, *byte1, *byte2});
    }
  }
}

template <class Place, class End>
void DifferenceReport::WriteBodyLines(Place&& place, End&& end) const {
  const auto copy = [&](std::string_view text) {
    char* out = place(text.size());
    end(std::copy(text.begin(), text.end(), out));
  };
  if (!hasCommonAddress_) return;
  if (DifferenceCount() == 0) return copy(kNoDifferences);
  copy(HeaderLine(width_));
  const DifferenceLineLayout layout(width_);
  ForEachListedDifference([&](Difference d) {
    char* out = place(kDifferenceLineRoom);
    end(layout.Put(out, d.address, d.kind, d.byte1, d.byte2));
  });
}

template <class Visit>
void DifferenceReport::ForEachRange(Visit&& visit) const {
  if (count_ == 0) return;
  if (detail_ == ReportDetail::kRanges) {
    for (const StoredRange& range : ranges_) {
      visit(static_cast<const DifferenceRange&>(
          DifferenceRange{range.first, std::uint64_t{range.last} - range.first + 1, range.kinds}));
    }
    visit(static_cast<const DifferenceRange&>(openRange_));
    return;
  }
  DifferenceRange range{};
  for (std::size_t run = 0; run < runs_.size(); ++run) {
    const std::uint64_t length = RunEnd(run) - runs_[run].firstIndex;
    const auto kindBit = static_cast<std::uint8_t>(1u << static_cast<unsigned>(runs_[run].kind()));
    if (run > 0 && runs_[run].firstAddress == range.first + range.length) {
      range.length += length;
      range.kinds |= kindBit;
      continue;
    }
    if (run > 0) visit(static_cast<const DifferenceRange&>(range));
    range = {runs_[run].firstAddress, length, kindBit};
  }
  visit(static_cast<const DifferenceRange&>(range));
}

template <class Visit>
void DifferenceReport::ForEachBodyLine(Visit&& visit) const {
  std::string line;
  WriteBodyLines(
      [&line](std::size_t maxLength) {
        line.resize(maxLength);
        return line.data();
      },
      [&](char* behind) { visit(std::string_view(line.data(), static_cast<std::size_t>(behind - line.data()))); });
}

}  // namespace duomira::compare
