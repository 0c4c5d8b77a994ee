/*
 * Checks how two images are laid out as 16-byte rows for a side-by-side view: rows holding a byte
 * that either image defines are shown, and each run of rows between them folds into one row. Rows
 * and their 16-bit masks (defined, differing, ignored) are compared with expected values and with
 * a report from CompareImages; bit b of a mask stands for address row+b.
 */
#include "compare/aligned_rows.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <vector>

#include "compare/image_comparison.h"
#include "image/image_builder.h"
#include "support/hex_records.h"
#include "support/images.h"

namespace duomira::compare {
namespace {

using test::BinImage;
using test::DataRecord;
using test::HexImage;
using test::HexText;
using Row = AlignedRows::Row;

std::vector<Row> AllRows(const AlignedRows& rows) {
  std::vector<Row> all;
  for (std::uint64_t k = 0; k < rows.RowCount(); ++k) all.push_back(rows.RowAt(k));
  return all;
}

TEST(AlignedRowsTest, RowsAndFoldedStretches) {
  // Extended linear address records set the upper 16 bits, so the data sit at 0x08000004,
  // 0x0800001E..0x08000020 and 0x08010000; the raw dump adds 0x08000100..0x08000107.
  const auto build =
      HexImage(HexText({test::LinearAddressRecord(0x0800), DataRecord(0x0004, {1, 2}), DataRecord(0x001E, {3, 4, 5}),
                        test::LinearAddressRecord(0x0801), DataRecord(0x0000, {6})}));
  const auto dump = BinImage(std::vector<std::uint8_t>(8), 0x08000100);
  const AlignedRows rows(build, dump);
  // Rows 0x30..0xFF hold no byte of either image and fold into one row of 0xD0 bytes; 0x08000110
  // up to 0x08010000 folds likewise.
  EXPECT_EQ(AllRows(rows), (std::vector<Row>{{false, 0x08000000, 16},
                                             {false, 0x08000010, 16},
                                             {false, 0x08000020, 16},
                                             {true, 0x08000030, 0xD0},
                                             {false, 0x08000100, 16},
                                             {true, 0x08000110, 0x10000 - 0x110},
                                             {false, 0x08010000, 16}}));
  // The folded text gives an inclusive end and the size 0xFEF0 = 65264 bytes, shown as 63.7 KiB.
  EXPECT_EQ(FoldedRowText(rows.RowAt(5)), "未定义 08000110–0800FFFF（63.7 KiB）");
  EXPECT_EQ(rows.RowOf(0x08000005), 0u);
  EXPECT_EQ(rows.RowOf(0x080000FF), 3u);  // inside the folded stretch
  EXPECT_EQ(rows.RowOf(0x08000104), 4u);
  EXPECT_EQ(rows.RowOf(0x00000100), 0u);  // below everything
  EXPECT_EQ(rows.RowOf(0xFFFFFFFF), 6u);  // beyond everything

  // 0x0800001E and 0x0800001F are bytes 14 and 15 of this row, hence mask 0xC000 and the value 3
  // at index 14; 0x08000020 is bit 0 of the next row.
  const RowBytes bytes = BytesInRow(build, 0x08000010);
  EXPECT_EQ(bytes.defined, 0xC000);
  EXPECT_EQ(bytes.values[14], 3);
  EXPECT_EQ(BytesInRow(build, 0x08000020).defined, 0x0001);
}

// The whole address space: rows at both ends and one folded row of nearly 4 GiB.
TEST(AlignedRowsTest, TheWholeAddressSpace) {
  const auto ends =
      HexImage(HexText({DataRecord(0, {1}), test::LinearAddressRecord(0xFFFF), DataRecord(0xFFF0, test::Sequence(0, 16))}));
  const AlignedRows rows(ends, BinImage({}));
  // The last row ends at 0xFFFFFFFF without wrapping, and the fold between the two ends covers
  // 0xFFFFFFE0 bytes.
  EXPECT_EQ(AllRows(rows), (std::vector<Row>{{false, 0, 16}, {true, 0x10, 0xFFFFFFE0ull}, {false, 0xFFFFFFF0, 16}}));
  EXPECT_EQ(FoldedRowText(rows.RowAt(1)), "未定义 00000010–FFFFFFEF（4.0 GiB）");
  EXPECT_EQ(BytesInRow(ends, 0xFFFFFFF0).defined, 0xFFFF);
  EXPECT_EQ(AlignedRows(BinImage({}), BinImage({})).RowCount(), 0u);
}

// The highlighted cells are exactly the report's differences, none in a folded row; checked
// over the example pair in every mode and over random images.
TEST(AlignedRowsTest, TheViewAndTheReportNeverDisagree) {
  std::mt19937 random(11);
  std::vector<std::pair<image::FirmwareImage, image::FirmwareImage>> pairs;
  // In the example pair the HEX file defines 0..2 and 5 and the binary 0..5, so one-sided and
  // differing bytes both occur.
  pairs.emplace_back(HexImage(HexText({DataRecord(0, {1, 2, 3}), DataRecord(5, {6})})), BinImage({1, 2, 0, 0xFF, 0, 6}));
  for (int round = 0; round < 40; ++round) {
    const auto randomImage = [&random](bool bin) {
      std::vector<std::uint8_t> bytes(1 + random() % 300);
      for (auto& b : bytes) b = static_cast<std::uint8_t>(random() % 4);
      if (bin) return BinImage(bytes, static_cast<std::uint32_t>(random() % 200));
      image::ImageBuilder builder;
      for (int k = 0; k < 6; ++k)
        builder.Define(static_cast<std::uint32_t>(random() % 400), {bytes.data(), 1 + random() % bytes.size()});
      return std::move(builder).Build(image::FileFormat::kHex, static_cast<std::uint8_t>(random() % 4));
    };
    // round % 3 and round % 2 pick the formats, so HEX and binary images meet in all four orders
    // over the rounds.
    pairs.emplace_back(randomImage(round % 3 == 0), randomImage(round % 2 == 0));
  }
  for (const auto& [image1, image2] : pairs) {
    for (const CompareMode mode : {CompareMode::kUsedOnly, CompareMode::kWholeSpace, CompareMode::kFilledSpace}) {
      const DifferenceReport report = CompareImages(image1, image2, mode);
      std::set<std::uint32_t> listed;
      report.ForEachListedDifference([&listed](Difference d) { listed.insert(d.address); });
      std::set<std::uint32_t> highlighted;
      const AlignedRows rows(image1, image2);
      for (std::uint64_t k = 0; k < rows.RowCount(); ++k) {
        const Row row = rows.RowAt(k);
        if (row.folded) {
          // A folded row must hold no listed difference: the index of the first difference at or
          // after its start equals the one after its end.
          EXPECT_EQ(report.FirstAtOrAfter(row.address), report.FirstAtOrAfter(row.address + row.length));
          continue;
        }
        const std::uint16_t mask = DifferencesInRow(report, row.address);
        for (unsigned b = 0; b < 16; ++b) {
          if ((mask >> b & 1) != 0) highlighted.insert(row.address + b);
        }
      }
      EXPECT_EQ(highlighted, listed);
    }
  }
}

// The view greys exactly the ignored addresses of a row: ranges that end in it, start in it,
// lie inside it or cover it whole; never what a difference is.
TEST(AlignedRowsTest, IgnoredAddressesOfARow) {
  const auto image1 = BinImage(std::vector<std::uint8_t>(0x50, 1));
  const auto image2 = BinImage(std::vector<std::uint8_t>(0x50, 2));
  // Both images differ at every address, so each address the inclusive ignored ranges take out
  // must show as ignored rather than differing.
  const image::AddressSet ignored({{0x0E, 0x11}, {0x15, 0x15}, {0x20, 0x3F}});
  const DifferenceReport report = CompareImages(image1, image2, CompareMode::kUsedOnly, ReportDetail::kLines, ignored);
  // Row 0x00 gets bits 14 and 15 from 0x0E..0x11, row 0x10 bits 0, 1 and 5 (0x0023); row 0x40 and
  // a row past both images get none.
  const std::pair<std::uint32_t, std::uint16_t> cases[] = {{0x00, 0xC000}, {0x10, 0x0023}, {0x20, 0xFFFF},
                                                           {0x30, 0xFFFF}, {0x40, 0x0000}, {0xFFFFFFF0, 0x0000}};
  for (const auto& [row, mask] : cases) {
    EXPECT_EQ(IgnoredInRow(report, row), mask) << row;
    EXPECT_EQ(DifferencesInRow(report, row) & mask, 0) << row;
  }
}

// Differences by place and by address, as navigation asks for them.
TEST(AlignedRowsTest, DifferencesByIndexAndAddress) {
  const auto image1 = BinImage({0, 1, 1, 1, 0, 1, 0, 0});
  const auto image2 = BinImage(std::vector<std::uint8_t>(8));
  const DifferenceReport report = CompareImages(image1, image2, CompareMode::kUsedOnly);
  ASSERT_EQ(report.DifferenceCount(), 4u);
  EXPECT_EQ(report.At(0).address, 1u);
  EXPECT_EQ(report.At(3).address, 5u);
  EXPECT_EQ(report.At(3).byte1, 1);
  const std::pair<std::uint64_t, std::size_t> cases[] = {{0, 0}, {1, 0}, {2, 1}, {3, 2},
                                                         {4, 3}, {5, 3}, {6, 4}, {0x100000000, 4}};
  // FirstAtOrAfter gives the index of the first difference at or beyond the address, or the count
  // 4 when there is none, even for 2^32.
  for (const auto& [address, index] : cases) EXPECT_EQ(report.FirstAtOrAfter(address), index) << address;
}

}  // namespace
}  // namespace duomira::compare
