#include "compare/aligned_rows.h"

#include <algorithm>
#include <cassert>
#include <cstdio>

#include "image/hex_number.h"
#include "texts/core_texts.h"

namespace duomira::compare {
namespace {

struct Lines {
  std::uint64_t first;
  std::uint64_t last;
};

}  // namespace

AlignedRows::AlignedRows(const image::FirmwareImage& image1, const image::FirmwareImage& image2) {
  // The 16-address lines each run touches, merged where they overlap or adjoin.
  std::vector<Lines> touched;
  touched.reserve(image1.runs().size() + image2.runs().size());
  for (const image::FirmwareImage* image : {&image1, &image2}) {
    for (const image::AddressRun& run : image->runs()) touched.push_back({run.start / kRowBytes, run.last() / kRowBytes});
  }
  std::sort(touched.begin(), touched.end(), [](const Lines& a, const Lines& b) { return a.first < b.first; });
  std::vector<Lines> merged;
  for (const Lines& lines : touched) {
    if (!merged.empty() && lines.first <= merged.back().last + 1) {
      merged.back().last = std::max(merged.back().last, lines.last);
    } else {
      merged.push_back(lines);
    }
  }
  for (const Lines& lines : merged) {
    if (!stretches_.empty()) {
      const Stretch& before = stretches_.back();
      const std::uint64_t gapStart = before.firstLine + before.lines;
      stretches_.push_back({rowCount_, gapStart, lines.first - gapStart, true});
      ++rowCount_;
    }
    const std::uint64_t count = lines.last - lines.first + 1;
    stretches_.push_back({rowCount_, lines.first, count, false});
    rowCount_ += count;
  }
}

AlignedRows::Row AlignedRows::RowAt(std::uint64_t index) const {
  assert(index < rowCount_);
  const Stretch& stretch = *(std::upper_bound(stretches_.begin(), stretches_.end(), index,
                                              [](std::uint64_t value, const Stretch& s) { return value < s.firstRow; }) -
                             1);
  if (stretch.folded) return {true, static_cast<std::uint32_t>(stretch.firstLine * kRowBytes), stretch.lines * kRowBytes};
  return {false, static_cast<std::uint32_t>((stretch.firstLine + (index - stretch.firstRow)) * kRowBytes), kRowBytes};
}

std::uint64_t AlignedRows::RowOf(std::uint32_t address) const {
  if (stretches_.empty()) return 0;
  const std::uint64_t line = address / kRowBytes;
  const auto after = std::upper_bound(stretches_.begin(), stretches_.end(), line,
                                      [](std::uint64_t value, const Stretch& s) { return value < s.firstLine; });
  if (after == stretches_.begin()) return 0;
  const Stretch& stretch = *(after - 1);
  if (stretch.folded) return stretch.firstRow;
  return stretch.firstRow + std::min(line - stretch.firstLine, stretch.lines - 1);
}

RowBytes BytesInRow(const image::FirmwareImage& image, std::uint32_t rowAddress) {
  RowBytes row;
  const auto& runs = image.runs();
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
  for (std::size_t index = report.FirstAtOrAfter(rowAddress); index < report.DifferenceCount(); ++index) {
    const std::uint32_t address = report.At(index).address;
    if (address >= end) break;
    mask = static_cast<std::uint16_t>(mask | 1u << (address - rowAddress));
  }
  return mask;
}

std::string SizeText(std::uint64_t bytes) {
  static constexpr const char* kUnits[] = {"KiB", "MiB", "GiB"};
  if (bytes < 1024) return texts::Fill(texts::kByteSize, {std::to_string(bytes)});
  double value = static_cast<double>(bytes) / 1024;
  std::size_t unit = 0;
  for (; unit + 1 < std::size(kUnits) && value >= 1024; ++unit) value /= 1024;
  char text[32];
  if (value == static_cast<double>(static_cast<std::uint64_t>(value))) {
    std::snprintf(text, sizeof text, "%llu %s", static_cast<unsigned long long>(value), kUnits[unit]);
  } else {
    std::snprintf(text, sizeof text, "%.1f %s", value, kUnits[unit]);
  }
  return text;
}

std::string FoldedRowText(const AlignedRows::Row& row) {
  const auto last = static_cast<std::uint32_t>(row.address + (row.length - 1));
  return texts::Fill(texts::kFoldedRow, {image::FormatAddress(row.address), image::FormatAddress(last), SizeText(row.length)});
}

}  // namespace duomira::compare
