#include "compare/image_comparison.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace duomira::compare {
namespace {

using image::ikHex;
using image::TFirmwareImage;

// Equal stretches are skipped a block at a time; only a block that may hold a line is
// walked byte by byte.
constexpr std::size_t kBlock = 64;

bool AllZero(const std::uint8_t* flags, std::size_t length) {
  static constexpr std::uint8_t kZeros[kBlock] = {};
  return std::memcmp(flags, kZeros, length) == 0;
}

bool AllSet(const std::uint8_t* flags, std::size_t length) {
  static constexpr auto kOnes = [] {
    std::array<std::uint8_t, kBlock> ones{};
    ones.fill(1);
    return ones;
  }();
  return std::memcmp(flags, kOnes.data(), length) == 0;
}

// Walks lo..hi: quiet(a, length) tells that a block yields no line, visit(a) handles one
// address.
template <class Quiet, class Visit>
void Walk(std::size_t lo, std::size_t hi, Quiet quiet, Visit visit) {
  for (std::size_t block = lo; block <= hi; block += kBlock) {
    const std::size_t length = std::min(kBlock, hi - block + 1);
    if (quiet(block, length)) continue;
    for (std::size_t a = block; a < block + length; ++a) visit(a);
  }
}

struct Buffers {
  const std::uint8_t* d1;
  const std::uint8_t* u1;
  const std::uint8_t* d2;
  const std::uint8_t* u2;
};

void CompareBinBin(const Buffers& b, std::size_t lo, std::size_t hi, DifferenceReport& report) {
  Walk(
      lo, hi, [&](std::size_t a, std::size_t n) { return std::memcmp(b.d1 + a, b.d2 + a, n) == 0; },
      [&](std::size_t a) {
        if (b.d1[a] != b.d2[a]) report.Add(static_cast<std::uint32_t>(a), DifferenceKind::kBothBytes, b.d1[a], b.d2[a]);
      });
}

void CompareHexHex(const Buffers& b, std::size_t lo, std::size_t hi, DifferenceReport& report) {
  Walk(
      lo, hi,
      [&](std::size_t a, std::size_t n) {
        return std::memcmp(b.u1 + a, b.u2 + a, n) == 0 && (AllZero(b.u1 + a, n) || std::memcmp(b.d1 + a, b.d2 + a, n) == 0);
      },
      [&](std::size_t a) {
        const auto address = static_cast<std::uint32_t>(a);
        if (b.u1[a] != 0 && b.u2[a] != 0) {
          if (b.d1[a] != b.d2[a]) report.Add(address, DifferenceKind::kBothBytes, b.d1[a], b.d2[a]);
        } else if (b.u1[a] != 0) {
          report.Add(address, DifferenceKind::kFile2Empty, b.d1[a], 0);
        } else if (b.u2[a] != 0) {
          report.Add(address, DifferenceKind::kFile1Empty, 0, b.d2[a]);
        }
      });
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
      [&](std::size_t a) {
        const auto address = static_cast<std::uint32_t>(a);
        if (used[a] != 0 || mode == cmFilledSpace) {
          if (b.d1[a] != b.d2[a]) report.Add(address, DifferenceKind::kBothBytes, b.d1[a], b.d2[a]);
        } else if (mode == cmWholeSpace) {
          report.Add(address, hexEmpty, b.d1[a], b.d2[a]);
        }
      });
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
  return report;
}

}  // namespace duomira::compare
