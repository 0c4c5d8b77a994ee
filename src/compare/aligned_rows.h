#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "compare/difference_report.h"
#include "image/firmware_image.h"
#include "image/row_layout.h"

namespace duomira::compare {

// The rows of the side-by-side view of two images: 16 addresses a row, aligned to 16, from
// the lowest address either image defines to the highest; a stretch of whole rows in which
// neither image defines an address becomes one folded row. The rows are kept as stretches,
// a few per run of either image, so that a span of 4 GiB costs no more than its runs.
class AlignedRows {
 public:
  static constexpr std::uint32_t kRowBytes = image::kRowBytes;

  // A row of 16 addresses from `address`, or a folded row that stands for `length` bytes
  // from `address` in which neither image defines any.
  struct Row {
    bool folded;
    std::uint32_t address;
    std::uint64_t length;
    bool operator==(const Row&) const = default;
  };

  AlignedRows(const image::FirmwareImage& image1, const image::FirmwareImage& image2);

  std::uint64_t RowCount() const { return rowCount_; }
  Row RowAt(std::uint64_t index) const;
  // The row that shows the address; below the first row the first, beyond the last the last.
  std::uint64_t RowOf(std::uint32_t address) const;

 private:
  struct Stretch {
    std::uint64_t firstRow;   // index of its first row in the view
    std::uint64_t firstLine;  // the address of its first 16 addresses, divided by 16
    std::uint64_t lines;      // how many times 16 addresses it covers
    bool folded;              // one row for all of them
  };
  std::vector<Stretch> stretches_;
  std::uint64_t rowCount_ = 0;
};

// Which of the 16 addresses of a row from rowAddress an image defines (bit k for address
// rowAddress + k), and their bytes (0 where undefined).
struct RowBytes {
  std::array<std::uint8_t, AlignedRows::kRowBytes> values{};
  std::uint16_t defined = 0;
  bool Defines(unsigned k) const { return (defined >> k & 1) != 0; }
};
RowBytes BytesInRow(const image::FirmwareImage& image, std::uint32_t rowAddress);

// Which of the 16 addresses of a row the report lists as differing (bit k for address
// rowAddress + k): the view highlights exactly what the report lists.
std::uint16_t DifferencesInRow(const DifferenceReport& report, std::uint32_t rowAddress);

// Which of the 16 addresses of a row the comparison ignored (bit k for address
// rowAddress + k): the view shows them as ignored, never as differences.
std::uint16_t IgnoredInRow(const DifferenceReport& report, std::uint32_t rowAddress);

// The text of a folded row: "未定义 08010000–0801FFFF（64 KiB）", as the hex dump folds it.
std::string FoldedRowText(const AlignedRows::Row& row);

}  // namespace duomira::compare
