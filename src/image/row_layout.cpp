/*
 * Works out which 16-byte rows hold data by merging the rows each run touches into spans, and
 * formats the size and address range shown for a folded row of undefined bytes.
 */
#include "image/row_layout.h"

#include <algorithm>
#include <cstdio>

#include "image/hex_number.h"
#include "texts/core_texts.h"

namespace duomira::image {

std::vector<RowSpan> RowsWithData(std::initializer_list<std::span<const AddressRun>> runLists) {
  std::vector<RowSpan> touched;
  for (const std::span<const AddressRun> runs : runLists) {
    for (const AddressRun& run : runs) touched.push_back({run.start / kRowBytes, run.last() / kRowBytes});
  }
  std::sort(touched.begin(), touched.end(), [](const RowSpan& a, const RowSpan& b) { return a.first < b.first; });
  std::vector<RowSpan> merged;
  for (const RowSpan& rows : touched) {
    // The +1 also merges spans that adjoin: rows 0–2 and 3–5 become 0–5, so no empty row is left
    // to fold between them.
    if (!merged.empty() && rows.first <= merged.back().last + 1) {
      merged.back().last = std::max(merged.back().last, rows.last);
    } else {
      merged.push_back(rows);
    }
  }
  return merged;
}

std::string SizeText(std::uint64_t bytes) {
  static constexpr const char* kUnits[] = {"KiB", "MiB", "GiB"};
  if (bytes < 1024) return texts::Fill(texts::kByteSize, {std::to_string(bytes)});
  double value = static_cast<double>(bytes) / 1024;
  std::size_t unit = 0;
  // Divides by 1024 until the value is under 1024 or the unit is GiB: 1572864 bytes gives 1536
  // KiB, then 1.5 MiB.
  for (; unit + 1 < std::size(kUnits) && value >= 1024; ++unit) value /= 1024;
  char text[32];
  // Whole values print with no decimal, so 65536 bytes gives "64 KiB".
  if (value == static_cast<double>(static_cast<std::uint64_t>(value))) {
    std::snprintf(text, sizeof text, "%llu %s", static_cast<unsigned long long>(value), kUnits[unit]);
  } else {
    std::snprintf(text, sizeof text, "%.1f %s", value, kUnits[unit]);
  }
  return text;
}

std::string FoldedRowText(std::uint32_t first, std::uint64_t length) {
  // The sum is done in 64 bits and then cast: first 0x08010000 with length 0x10000 gives
  // 0x0801FFFF.
  const auto last = static_cast<std::uint32_t>(first + (length - 1));
  return texts::Fill(texts::kFoldedRow, {FormatAddress(first), FormatAddress(last), SizeText(length)});
}

}  // namespace duomira::image
