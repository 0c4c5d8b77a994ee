#include "compare/image_comparison.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace duomira::compare {
namespace {

using image::ikHex;
using image::TFirmwareImage;

// Equal stretches are skipped a chunk at a time; a chunk that may hold a line is looked
// at in blocks, a block in words, and only a word that may hold a line byte by byte.
constexpr std::size_t kChunk = 4096;
constexpr std::size_t kBlock = 64;
constexpr std::size_t kWord = 8;

bool AllZero(const std::uint8_t* flags, std::size_t length) {
  static constexpr std::uint8_t kZeros[kChunk] = {};
  return std::memcmp(flags, kZeros, length) == 0;
}

bool AllSet(const std::uint8_t* flags, std::size_t length) {
  static constexpr auto kOnes = [] {
    std::array<std::uint8_t, kChunk> ones{};
    ones.fill(1);
    return ones;
  }();
  return std::memcmp(flags, kOnes.data(), length) == 0;
}

// Walks the addresses from..to - 1: quiet(a, length) tells that a span yields no line,
// visit(a, length) handles a word (or the shorter last one) that may yield lines. Full
// spans pass their length as a constant, so that a word's memcmp becomes one comparison.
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

template <class Quiet, class Visit>
void Walk(std::size_t lo, std::size_t hi, const Quiet& quiet, const Visit& visit) {
  Walk<kChunk, kBlock, kWord>(lo, hi + 1, quiet, visit);
}

// A word visitor that hands each address of the word to visit(a).
template <class Visit>
auto EachAddress(const Visit& visit) {
  return [&visit](std::size_t word, std::size_t length) {
    for (std::size_t a = word; a < word + length; ++a) visit(a);
  };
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

struct Buffers {
  const std::uint8_t* d1;
  const std::uint8_t* u1;
  const std::uint8_t* d2;
  const std::uint8_t* u2;
};

void CompareBinBin(const Buffers& b, std::size_t lo, std::size_t hi, DifferenceReport& report) {
  const auto add = [&](std::size_t a) {
    if (b.d1[a] != b.d2[a]) report.Add(static_cast<std::uint32_t>(a), DifferenceKind::kBothBytes, b.d1[a], b.d2[a]);
  };
  Walk(
      lo, hi, [&](std::size_t a, std::size_t n) { return std::memcmp(b.d1 + a, b.d2 + a, n) == 0; },
      [&](std::size_t word, std::size_t length) {
        if (length < kWord) return EachAddress(add)(word, length);
        // Straight to the differing bytes, without a branch per byte.
        std::uint64_t differing = LoadWord(b.d1 + word) ^ LoadWord(b.d2 + word);
        while (differing != 0) {
          const unsigned offset = FirstNonZeroByte(differing);
          add(word + offset);
          const unsigned shift = std::endian::native == std::endian::little ? offset * 8 : 56 - offset * 8;
          differing &= ~(std::uint64_t{0xFF} << shift);
        }
      });
}

void CompareHexHex(const Buffers& b, std::size_t lo, std::size_t hi, DifferenceReport& report) {
  Walk(
      lo, hi,
      [&](std::size_t a, std::size_t n) {
        return std::memcmp(b.u1 + a, b.u2 + a, n) == 0 && (AllZero(b.u1 + a, n) || std::memcmp(b.d1 + a, b.d2 + a, n) == 0);
      },
      EachAddress([&](std::size_t a) {
        const auto address = static_cast<std::uint32_t>(a);
        if (b.u1[a] != 0 && b.u2[a] != 0) {
          if (b.d1[a] != b.d2[a]) report.Add(address, DifferenceKind::kBothBytes, b.d1[a], b.d2[a]);
        } else if (b.u1[a] != 0) {
          report.Add(address, DifferenceKind::kFile2Empty, b.d1[a], 0);
        } else if (b.u2[a] != 0) {
          report.Add(address, DifferenceKind::kFile1Empty, 0, b.d2[a]);
        }
      }));
}

// One HEX image (its flags `used`) against a BIN image. hexIsFile1 keeps the columns in
// file order whichever image is the HEX one.
void CompareHexBin(const Buffers& b, bool hexIsFile1, std::int32_t mode, std::size_t lo, std::size_t hi,
                   DifferenceReport& report) {
  const std::uint8_t* used = hexIsFile1 ? b.u1 : b.u2;
  const DifferenceKind hexEmpty = hexIsFile1 ? DifferenceKind::kFile1Empty : DifferenceKind::kFile2Empty;
  Walk(
      lo, hi,
      [&](std::size_t a, std::size_t n) {
        const bool same = std::memcmp(b.d1 + a, b.d2 + a, n) == 0;
        switch (mode) {
          case cmFilledSpace: return same;
          case cmWholeSpace: return same && AllSet(used + a, n);
          default: return same || AllZero(used + a, n);
        }
      },
      EachAddress([&](std::size_t a) {
        const auto address = static_cast<std::uint32_t>(a);
        if (used[a] != 0 || mode == cmFilledSpace) {
          if (b.d1[a] != b.d2[a]) report.Add(address, DifferenceKind::kBothBytes, b.d1[a], b.d2[a]);
        } else if (mode == cmWholeSpace) {
          report.Add(address, hexEmpty, b.d1[a], b.d2[a]);
        }
      }));
}

}  // namespace

DifferenceReport CompareImages(const TFirmwareImage& image1, const TFirmwareImage& image2, std::int32_t mode) {
  const auto max1 = static_cast<std::int32_t>(image1.MaxAddr);
  const auto max2 = static_cast<std::int32_t>(image2.MaxAddr);
  const int width = AddressWidth(static_cast<std::uint32_t>(std::max(max1, max2)));
  const std::int64_t lo = std::max(static_cast<std::int32_t>(image1.MinAddr), static_cast<std::int32_t>(image2.MinAddr));
  const std::int64_t hi = std::min(max1, max2);
  const bool shared = !image1.Data.empty() && !image2.Data.empty() && lo <= hi;

  DifferenceReport report(width, shared, {image1.MinAddr, image1.MaxAddr}, {image2.MinAddr, image2.MaxAddr});
  if (!shared) return report;

  const Buffers buffers{image1.Data.data(), image1.Used.data(), image2.Data.data(), image2.Used.data()};
  const auto from = static_cast<std::size_t>(lo);
  const auto to = static_cast<std::size_t>(hi);
  const bool hex1 = image1.Kind == ikHex;
  const bool hex2 = image2.Kind == ikHex;
  if (hex1 && hex2) {
    CompareHexHex(buffers, from, to, report);
  } else if (hex1 || hex2) {
    CompareHexBin(buffers, hex1, mode, from, to, report);
  } else {
    CompareBinBin(buffers, from, to, report);
  }
  image1.Data.EnsureIntact();
  image2.Data.EnsureIntact();
  return report;
}

}  // namespace duomira::compare
