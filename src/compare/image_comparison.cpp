#include "compare/image_comparison.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "compare/line_stream.h"
#include "platform/both_cores.h"
#include "platform/cancellation.h"
#include "platform/memory_text_sink.h"

namespace duomira::compare {
namespace {

using image::AddressRun;
using image::FirmwareImage;
using image::ImageKind;

// Equal stretches are skipped a chunk at a time; a chunk that may hold a line is looked
// at in blocks, a block in words, and only a word that may hold a line byte by byte.
constexpr std::size_t kChunk = 4096;
constexpr std::size_t kBlock = 64;
constexpr std::size_t kWord = 8;

// Walks the offsets from..to - 1: quiet(offset, length) tells that a span yields no line,
// visit(offset, length) handles a word (or the shorter last one) that may yield lines.
// Full spans pass their length as a constant, so that a word's memcmp becomes one
// comparison.
template <std::size_t Span, std::size_t... Finer, class Quiet, class Visit>
void Walk(std::size_t from, std::size_t to, const Quiet& quiet, const Visit& visit) {
  for (std::size_t span = from; span < to; span += Span) {
    const std::size_t length = std::min(Span, to - span);
    if (length == Span ? quiet(span, Span) : quiet(span, length)) continue;
    if constexpr (sizeof...(Finer) == 0) {
      visit(span, length);
    } else {
      Walk<Finer...>(span, span + length, quiet, visit);
    }
  }
}

// Long stretches go a slice at a time, between which the work may be stopped.
constexpr std::size_t kSlice = std::size_t{1} << 20;

template <class Quiet, class Visit>
void Walk(std::size_t length, const Quiet& quiet, const Visit& visit) {
  for (std::size_t from = 0; from < length; from += kSlice) {
    platform::ThrowIfCancelled();
    Walk<kChunk, kBlock, kWord>(from, std::min(length, from + kSlice), quiet, visit);
  }
}

std::uint64_t LoadWord(const std::uint8_t* bytes) {
  std::uint64_t word;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}

// The offset of the first byte in memory order that is not zero in a non-zero word.
unsigned FirstNonZeroByte(std::uint64_t word) {
  if constexpr (std::endian::native == std::endian::little) return static_cast<unsigned>(std::countr_zero(word)) / 8;
  return static_cast<unsigned>(std::countl_zero(word)) / 8;
}

// Calls visit(offset) for each byte of a word where `differing` (a XOR of two words) is
// not zero, without a branch per byte.
template <class Visit>
void EachDifferingByte(std::uint64_t differing, std::size_t word, const Visit& visit) {
  while (differing != 0) {
    const unsigned offset = FirstNonZeroByte(differing);
    visit(word + offset);
    const unsigned shift = std::endian::native == std::endian::little ? offset * 8 : 56 - offset * 8;
    differing &= ~(std::uint64_t{0xFF} << shift);
  }
}

// One stretch of the common range over which each image either defines every address or
// none: the bytes of each (nullptr where it defines none), the stretch's first address
// and its length.
struct Stretch {
  const std::uint8_t* bytes1;
  const std::uint8_t* bytes2;
  std::uint32_t start;
  std::size_t length;
};

// Both images' bytes are read from their files this many at a time: two blocks stay in a
// core's cache, and larger reads measured no faster.
constexpr std::size_t kReadBlock = std::size_t{128} << 10;

// The two blocks a thread reads both images' bytes into, made on first use.
class ReadBlocks {
 public:
  Stretch Fill(const ReadBothImages& read, std::uint32_t address, std::size_t length) {
    if (!bytes1_) {
      bytes1_ = std::make_unique_for_overwrite<std::uint8_t[]>(kReadBlock);
      bytes2_ = std::make_unique_for_overwrite<std::uint8_t[]>(kReadBlock);
    }
    read(address, length, bytes1_.get(), bytes2_.get());
    return {bytes1_.get(), bytes2_.get(), address, length};
  }

 private:
  std::unique_ptr<std::uint8_t[]> bytes1_;
  std::unique_ptr<std::uint8_t[]> bytes2_;
};

class Comparison {
 public:
  Comparison(const FirmwareImage& image1, const FirmwareImage& image2, CompareMode mode, const CompareSpan& span,
             DifferenceReport& report)
      : image1_(image1), image2_(image2), mode_(mode), span_(span), report_(report) {}

  // From now on the differences found are also written as lines into `lines`, or no more
  // when nullptr.
  void ListInto(LineStream* lines) { lines_ = lines; }

  void Run(std::uint32_t lo, std::uint32_t hi) {
    ForEachStretch(lo, hi, [this](const Stretch& s) {
      Compare(s);
      return true;
    });
  }

  // Every address from..to that image 1 (of1) or image 2 defines, as defined by it alone.
  void ListOutside(bool of1, std::uint32_t from, std::uint32_t to) {
    const std::vector<AddressRun>& runs = (of1 ? image1_ : image2_).runs();
    const auto reaching =
        std::partition_point(runs.begin(), runs.end(), [from](const AddressRun& run) { return run.last() < from; });
    for (const AddressRun& run : std::span(reaching, runs.end())) {
      if (run.start > to) break;
      const std::uint32_t first = std::max(run.start, from);
      const std::uint64_t length = std::uint64_t{std::min(run.last(), to)} - first + 1;
      const std::uint8_t* bytes = run.bytes.data() + (first - run.start);
      if (FillStandsIn(!of1)) {
        CompareWithFill({of1 ? bytes : nullptr, of1 ? nullptr : bytes, first, static_cast<std::size_t>(length)}, of1,
                        (of1 ? image2_ : image1_).fill());
      } else {
        AddOneSided(first, length, OnlyIn(of1), bytes);
      }
    }
  }

 private:
  // Calls visit(Stretch) for each stretch of lo..hi in order, until it returns false.
  template <class Visit>
  void ForEachStretch(std::uint32_t lo, std::uint32_t hi, const Visit& visit) const {
    const auto& runs1 = image1_.runs();
    const auto& runs2 = image2_.runs();
    // The first run of each that reaches lo.
    const auto reaching = [lo](const std::vector<AddressRun>& runs) {
      return static_cast<std::size_t>(
          std::partition_point(runs.begin(), runs.end(), [lo](const AddressRun& run) { return run.last() < lo; }) - runs.begin());
    };
    std::size_t i1 = reaching(runs1);
    std::size_t i2 = reaching(runs2);
    const std::uint64_t end = std::uint64_t{hi} + 1;
    for (std::uint64_t a = lo; a < end;) {
      const AddressRun* run1 = i1 < runs1.size() ? &runs1[i1] : nullptr;
      const AddressRun* run2 = i2 < runs2.size() ? &runs2[i2] : nullptr;
      const bool in1 = run1 != nullptr && run1->start <= a;
      const bool in2 = run2 != nullptr && run2->start <= a;
      // The stretch ends where either image starts or stops defining bytes.
      const std::uint64_t next1 = in1 ? run1->end() : (run1 != nullptr ? run1->start : end);
      const std::uint64_t next2 = in2 ? run2->end() : (run2 != nullptr ? run2->start : end);
      const std::uint64_t stretchEnd = std::min({next1, next2, end});
      if (!visit(Stretch{in1 ? run1->bytes.data() + (a - run1->start) : nullptr,
                         in2 ? run2->bytes.data() + (a - run2->start) : nullptr, static_cast<std::uint32_t>(a),
                         static_cast<std::size_t>(stretchEnd - a)})) {
        return;
      }
      a = stretchEnd;
      if (in1 && a == run1->end()) ++i1;
      if (in2 && a == run2->end()) ++i2;
    }
  }

  void Compare(const Stretch& s) {
    if (s.bytes1 != nullptr && s.bytes2 != nullptr) return CompareBytes(s);
    if (s.bytes1 == nullptr && s.bytes2 == nullptr) return;
    const bool definedBy1 = s.bytes1 != nullptr;
    const FirmwareImage& other = definedBy1 ? image2_ : image1_;
    // A BIN image defines all of the common range, so the image without bytes here is one
    // of defined bytes.
    assert(other.kind() == ImageKind::kRecords);
    const FirmwareImage& defining = definedBy1 ? image1_ : image2_;
    if (span_.overUnion)
      return FillStandsIn(!definedBy1) ? CompareWithFill(s, definedBy1, other.fill()) : ListOneSided(s, definedBy1);
    if (defining.kind() == ImageKind::kRecords) return ListOneSided(s, definedBy1);
    switch (mode_) {
      case CompareMode::kUsedOnly: return;
      case CompareMode::kWholeSpace: return ListOneSided(s, definedBy1);
      case CompareMode::kFilledSpace: return CompareWithFill(s, definedBy1, other.fill());
    }
  }

  // Both images define the stretch: a line wherever the bytes differ, read from the files
  // where the caller gave a way.
  void CompareBytes(const Stretch& s) {
    if (!span_.readBoth) return CompareBytesInMemory(s);
    for (std::size_t from = 0; from < s.length; from += kReadBlock) {
      const std::size_t length = std::min(kReadBlock, s.length - from);
      CompareBytesInMemory(read_.Fill(span_.readBoth, static_cast<std::uint32_t>(s.start + from), length));
    }
  }

  void CompareBytesInMemory(const Stretch& s) {
    const std::uint8_t* b1 = s.bytes1;
    const std::uint8_t* b2 = s.bytes2;
    const auto add = [&](std::size_t k) {
      if (b1[k] != b2[k]) AddDiffering(s.start + static_cast<std::uint32_t>(k), b1[k], b2[k]);
    };
    Walk(
        s.length, [&](std::size_t k, std::size_t n) { return std::memcmp(b1 + k, b2 + k, n) == 0; },
        [&](std::size_t word, std::size_t length) {
          if (length < kWord) {
            for (std::size_t k = word; k < word + length; ++k) add(k);
            return;
          }
          EachDifferingByte(LoadWord(b1 + word) ^ LoadWord(b2 + word), word, add);
        });
  }

  // Whether the fill of image 1 (or 2) stands in for the addresses it leaves undefined
  // whatever the images' kinds and the mode.
  bool FillStandsIn(bool image1) const { return span_.overUnion && (image1 ? span_.fill1Given : span_.fill2Given); }

  static DifferenceKind OnlyIn(bool image1) { return image1 ? DifferenceKind::kFile2Empty : DifferenceKind::kFile1Empty; }

  // Only one image defines the stretch: every address is listed, "空" for the other.
  void ListOneSided(const Stretch& s, bool definedBy1) {
    AddOneSided(s.start, s.length, OnlyIn(definedBy1), definedBy1 ? s.bytes1 : s.bytes2);
  }

  void AddDiffering(std::uint32_t address, std::uint8_t byte1, std::uint8_t byte2) {
    report_.AddDiffering(address, byte1, byte2);
    if (lines_ != nullptr) lines_->Differing(address, byte1, byte2);
  }
  void AddOneSided(std::uint32_t first, std::uint64_t length, DifferenceKind kind, const std::uint8_t* bytes) {
    report_.AddOneSided(first, length, kind);
    if (lines_ != nullptr) lines_->OneSided(first, length, kind, bytes);
  }

  // Only the BIN image defines the stretch, and the HEX image's fill stands in for its bytes.
  void CompareWithFill(const Stretch& s, bool definedBy1, std::uint8_t fill) {
    const std::uint8_t* bytes = definedBy1 ? s.bytes1 : s.bytes2;
    if (fillBlock_.empty() || fillBlock_[0] != fill) fillBlock_.assign(kChunk, fill);
    const std::uint64_t fillWord = 0x0101010101010101ull * fill;
    const auto add = [&](std::size_t k) {
      if (bytes[k] == fill) return;
      const std::uint32_t address = s.start + static_cast<std::uint32_t>(k);
      if (definedBy1) {
        AddDiffering(address, bytes[k], fill);
      } else {
        AddDiffering(address, fill, bytes[k]);
      }
    };
    Walk(
        s.length, [&](std::size_t k, std::size_t n) { return std::memcmp(bytes + k, fillBlock_.data(), n) == 0; },
        [&](std::size_t word, std::size_t length) {
          if (length < kWord) {
            for (std::size_t k = word; k < word + length; ++k) add(k);
            return;
          }
          EachDifferingByte(LoadWord(bytes + word) ^ fillWord, word, add);
        });
  }

  const FirmwareImage& image1_;
  const FirmwareImage& image2_;
  CompareMode mode_;
  CompareSpan span_;
  DifferenceReport& report_;
  std::vector<std::uint8_t> fillBlock_;  // kChunk bytes of the fill last compared with, made when needed
  ReadBlocks read_;                      // each thread compares with a Comparison of its own
  LineStream* lines_ = nullptr;
};

std::uint32_t HighestAddress(const FirmwareImage& image) { return image.empty() ? 0 : image.range()->last; }

// What a comparison is asked to do.
struct Task {
  const FirmwareImage& image1;
  const FirmwareImage& image2;
  CompareMode mode;
  const image::AddressSet& ignored;
  const CompareSpan& span;
};

// A comparison of the addresses that count into `report`, and beside it one of the ignored
// addresses, which goes through the same rules into a report of its own that only counts.
struct ComparisonPair {
  ComparisonPair(const Task& task, DifferenceReport& report, DifferenceReport& ignoredReport)
      : ignoredAddresses(task.ignored),
        counted(task.image1, task.image2, task.mode, task.span, report),
        ignored(task.image1, task.image2, task.mode, task.span, ignoredReport) {}

  void Run(std::uint32_t from, std::uint32_t to) {
    ignoredAddresses.Split(
        from, to, [&](std::uint32_t a, std::uint32_t b) { counted.Run(a, b); },
        [&](std::uint32_t a, std::uint32_t b) { ignored.Run(a, b); });
  }
  void ListOutside(bool of1, std::uint32_t from, std::uint32_t to) {
    ignoredAddresses.Split(
        from, to, [&](std::uint32_t a, std::uint32_t b) { counted.ListOutside(of1, a, b); },
        [&](std::uint32_t a, std::uint32_t b) { ignored.ListOutside(of1, a, b); });
  }

  const image::AddressSet& ignoredAddresses;
  Comparison counted;
  Comparison ignored;
};

// A report of the same images and width as `like`, keeping `detail`.
DifferenceReport ReportLike(const DifferenceReport& like, const Task& task, ReportDetail detail) {
  return DifferenceReport(detail, like.AddressWidth(), task.image1, task.image2);
}

// A second core's lines wait as text for the first core's: at most this many (about 9 MB),
// beyond which the differences wait in a report, in far less memory than their lines.
constexpr std::uint64_t kLaterLinesAtMost = std::uint64_t{1} << 19;

// Compares lo..hi, which is long, on both cores: a second core compares the second half into
// reports (and lines) of its own, which then follow the first core's, so that the lines
// still come in order.
void CompareOnBothCores(const Task& task, ComparisonPair& first, DifferenceReport& report, DifferenceReport& ignoredReport,
                        LineStream* lines, std::uint32_t lo, std::uint32_t hi) {
  const auto mid = static_cast<std::uint32_t>(lo + (std::uint64_t{hi} - lo + 1) / 2);
  DifferenceReport laterReport = ReportLike(report, task, report.Detail());
  DifferenceReport laterIgnoredReport = ReportLike(report, task, ReportDetail::kTotals);
  ComparisonPair later(task, laterReport, laterIgnoredReport);
  platform::MemoryTextSink laterText(lines != nullptr ? kLaterLinesAtMost * kDifferenceLineRoom : 0);
  DifferenceReport laterOverflow = ReportLike(report, task, ReportDetail::kLines);
  std::optional<LineStream> laterLines;
  if (lines != nullptr) {
    laterLines.emplace(laterText, report.AddressWidth(), kLaterLinesAtMost, laterOverflow);
    later.counted.ListInto(&*laterLines);
  }
  platform::RunOnBothCores([&] { first.Run(lo, mid - 1); },
                           [&] {
                             later.Run(mid, hi);
                             if (laterLines) laterLines->Finish();
                           });
  report.Append(laterReport);
  ignoredReport.Append(laterIgnoredReport);
  if (lines != nullptr) lines->Follow(laterText.Text(), laterOverflow);
}

}  // namespace

DifferenceReport CompareImages(const FirmwareImage& image1, const FirmwareImage& image2, CompareMode mode, ReportDetail detail,
                               const image::AddressSet& ignored, const CompareSpan& span, platform::TextSink* linesOut) {
  const int width = AddressWidth(std::max(HighestAddress(image1), HighestAddress(image2)));
  DifferenceReport report(detail, width, image1, image2);
  DifferenceReport ignoredReport(ReportDetail::kTotals, width, image1, image2);
  const Task task{image1, image2, mode, ignored, span};
  ComparisonPair comparison(task, report, ignoredReport);
  const auto range1 = image1.range();
  const auto range2 = image2.range();
  if (!report.HasCommonAddress()) {
    // Each image's bytes are its own, the lower image's first.
    const bool firstIs1 = range1 && (!range2 || range1->first < range2->first);
    if (span.overUnion) report.BeginLines();
    comparison.ListOutside(firstIs1, 0, 0xFFFFFFFF);
    comparison.ListOutside(!firstIs1, 0, 0xFFFFFFFF);
    if (span.overUnion) {
      report.EndLines();
      report.SetRangesCompared();
    }
  } else {
    std::optional<LineStream> lines;
    if (linesOut != nullptr) lines.emplace(*linesOut, width, true);
    LineStream* const listing = lines ? &*lines : nullptr;
    const auto beginLines = [&] {
      report.BeginLines();
      comparison.counted.ListInto(listing);
    };
    const auto endLines = [&] {
      report.EndLines();
      comparison.counted.ListInto(nullptr);
    };
    const std::uint32_t lo = std::max(range1->first, range2->first);
    const std::uint32_t hi = std::min(range1->last, range2->last);
    // Over the union every address is listed; else only the common range's.
    if (span.overUnion) beginLines();
    if (lo > 0) comparison.ListOutside(range1->first < range2->first, 0, lo - 1);
    if (!span.overUnion) beginLines();
    constexpr std::uint64_t kBothCoresFrom = std::uint64_t{8} << 20;
    if (std::uint64_t{hi} - lo + 1 < kBothCoresFrom) {
      comparison.Run(lo, hi);
    } else {
      CompareOnBothCores(task, comparison, report, ignoredReport, listing, lo, hi);
    }
    if (!span.overUnion) endLines();
    if (hi < 0xFFFFFFFF) comparison.ListOutside(range1->last > range2->last, hi + 1, 0xFFFFFFFF);
    if (span.overUnion) {
      endLines();
      report.SetRangesCompared();
    }
    if (lines) lines->Finish();
  }
  report.SetIgnored(ignored.ranges(), ignored.AddressCount(), ignoredReport.Totals().differing());
  image1.EnsureIntact();
  image2.EnsureIntact();
  return report;
}

}  // namespace duomira::compare
