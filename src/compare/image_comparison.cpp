#include "compare/image_comparison.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <cstring>
#include <memory>
#include <span>
#include <vector>

#include "platform/both_cores.h"
#include "platform/cancellation.h"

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

  void Run(std::uint32_t lo, std::uint32_t hi) {
    ForEachStretch(lo, hi, [this](const Stretch& s) {
      Compare(s);
      return true;
    });
  }

  // The first address from..to at which a line may arise, to + 1 when none can: before it
  // both images define every address with the same bytes, or neither defines it. Looked
  // for a block of bytes at a time; it only reads the images, so another thread may look
  // while this one runs.
  std::uint64_t FirstLineFrom(std::uint32_t from, std::uint32_t to) const {
    std::uint64_t first = std::uint64_t{to} + 1;
    ReadBlocks read;  // this thread's own
    ForEachStretch(from, to, [this, &first, &read](const Stretch& s) {
      if (s.bytes1 == nullptr && s.bytes2 == nullptr) return true;
      std::size_t block = 0;
      if (s.bytes1 != nullptr && s.bytes2 != nullptr) {
        const std::size_t step = span_.readBoth ? kReadBlock : kSlice;
        for (; block < s.length; block += step) {
          platform::ThrowIfCancelled();
          const std::size_t length = std::min(step, s.length - block);
          const Stretch piece = span_.readBoth ? read.Fill(span_.readBoth, static_cast<std::uint32_t>(s.start + block), length)
                                               : Stretch{s.bytes1 + block, s.bytes2 + block, s.start, length};
          if (std::memcmp(piece.bytes1, piece.bytes2, length) != 0) break;
        }
        if (block >= s.length) return true;
      }
      first = std::uint64_t{s.start} + block;
      return false;
    });
    return first;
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
      if (FillStandsIn(!of1)) {
        const std::uint8_t* bytes = run.bytes.data() + (first - run.start);
        CompareWithFill({of1 ? bytes : nullptr, of1 ? nullptr : bytes, first, static_cast<std::size_t>(length)}, of1,
                        (of1 ? image2_ : image1_).fill());
      } else {
        report_.AddOneSided(first, length, OnlyIn(of1));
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
      if (b1[k] != b2[k]) report_.AddDiffering(s.start + static_cast<std::uint32_t>(k), b1[k], b2[k]);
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
  void ListOneSided(const Stretch& s, bool definedBy1) { report_.AddOneSided(s.start, s.length, OnlyIn(definedBy1)); }

  // Only the BIN image defines the stretch, and the HEX image's fill stands in for its bytes.
  void CompareWithFill(const Stretch& s, bool definedBy1, std::uint8_t fill) {
    const std::uint8_t* bytes = definedBy1 ? s.bytes1 : s.bytes2;
    if (fillBlock_.empty() || fillBlock_[0] != fill) fillBlock_.assign(kChunk, fill);
    const std::uint64_t fillWord = 0x0101010101010101ull * fill;
    const auto add = [&](std::size_t k) {
      if (bytes[k] == fill) return;
      const std::uint32_t address = s.start + static_cast<std::uint32_t>(k);
      if (definedBy1) {
        report_.AddDiffering(address, bytes[k], fill);
      } else {
        report_.AddDiffering(address, fill, bytes[k]);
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
  ReadBlocks read_;                      // for Run's thread
};

std::uint32_t HighestAddress(const FirmwareImage& image) { return image.empty() ? 0 : image.range()->last; }

}  // namespace

DifferenceReport CompareImages(const FirmwareImage& image1, const FirmwareImage& image2, CompareMode mode, ReportDetail detail,
                               const image::AddressSet& ignored, const CompareSpan& span) {
  const int width = AddressWidth(std::max(HighestAddress(image1), HighestAddress(image2)));
  DifferenceReport report(detail, width, image1, image2);
  Comparison comparison(image1, image2, mode, span, report);
  // The ignored addresses go through the same rules into a report of their own, which only counts.
  DifferenceReport ignoredReport(ReportDetail::kTotals, width, image1, image2);
  Comparison ignoredComparison(image1, image2, mode, span, ignoredReport);
  const auto listOutside = [&](bool of1, std::uint32_t from, std::uint32_t to) {
    ignored.Split(
        from, to, [&](std::uint32_t a, std::uint32_t b) { comparison.ListOutside(of1, a, b); },
        [&](std::uint32_t a, std::uint32_t b) { ignoredComparison.ListOutside(of1, a, b); });
  };
  const auto range1 = image1.range();
  const auto range2 = image2.range();
  if (!report.HasCommonAddress()) {
    // Each image's bytes are its own, the lower image's first.
    const bool firstIs1 = range1 && (!range2 || range1->first < range2->first);
    if (span.overUnion) report.BeginLines();
    listOutside(firstIs1, 0, 0xFFFFFFFF);
    listOutside(!firstIs1, 0, 0xFFFFFFFF);
    if (span.overUnion) {
      report.EndLines();
      report.SetRangesCompared();
    }
  } else {
    const std::uint32_t lo = std::max(range1->first, range2->first);
    const std::uint32_t hi = std::min(range1->last, range2->last);
    // Over the union every address is listed; else only the common range's.
    if (span.overUnion) report.BeginLines();
    if (lo > 0) listOutside(range1->first < range2->first, 0, lo - 1);
    if (!span.overUnion) report.BeginLines();
    const auto compareRange = [&](std::uint32_t a, std::uint32_t b) {
      ignored.Split(
          a, b, [&](std::uint32_t c, std::uint32_t d) { comparison.Run(c, d); },
          [&](std::uint32_t c, std::uint32_t d) { ignoredComparison.Run(c, d); });
    };
    // A long common range: a second core meanwhile looks for the first address in its second
    // half where a line may arise, so that what is equal there (often all of it) is skipped
    // here, ignored or not, and the lines still come in order.
    constexpr std::uint64_t kBothCoresFrom = std::uint64_t{8} << 20;
    if (std::uint64_t{hi} - lo + 1 < kBothCoresFrom) {
      compareRange(lo, hi);
    } else {
      const auto mid = static_cast<std::uint32_t>(lo + (std::uint64_t{hi} - lo + 1) / 2);
      std::uint64_t quietUntil = std::uint64_t{hi} + 1;
      platform::RunOnBothCores([&] { compareRange(lo, mid - 1); }, [&] { quietUntil = comparison.FirstLineFrom(mid, hi); });
      if (quietUntil <= hi) compareRange(static_cast<std::uint32_t>(quietUntil), hi);
    }
    if (!span.overUnion) report.EndLines();
    if (hi < 0xFFFFFFFF) listOutside(range1->last > range2->last, hi + 1, 0xFFFFFFFF);
    if (span.overUnion) {
      report.EndLines();
      report.SetRangesCompared();
    }
  }
  report.SetIgnored(ignored.ranges(), ignored.AddressCount(), ignoredReport.Totals().differing());
  image1.EnsureIntact();
  image2.EnsureIntact();
  return report;
}

}  // namespace duomira::compare
