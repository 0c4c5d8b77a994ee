/*
 * Checks that ignored address ranges take their bytes out of a report's differences and ranges and
 * are counted apart, at every detail level, while the report still says when the files' address
 * spaces differ.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compare/image_comparison.h"
#include "compare/lines_report.h"
#include "compare/ranges_report.h"
#include "platform/memory_text_sink.h"
#include "support/hex_records.h"
#include "support/images.h"

namespace duomira::compare {
namespace {

using test::BinImage;
using test::DataRecord;
using test::HexImage;
using test::HexText;

// Renders the lines report into memory so its text can be compared whole.
std::string LinesText(const DifferenceReport& report) {
  platform::MemoryTextSink out;
  WriteLinesReport(report, out);
  return std::string(out.Text());
}

// File 1 and file 2 differ at 0x02, 0x10..0x13 and 0x20; file 2 is 8 bytes longer.
std::vector<std::uint8_t> Bytes(bool second) {
  std::vector<std::uint8_t> bytes(0x28, 0x00);
  if (second) {
    bytes[0x02] = 1;
    for (int k = 0x10; k <= 0x13; ++k) bytes[static_cast<std::size_t>(k)] = 2;
    bytes[0x20] = 3;
    bytes.resize(0x30, 0x44);
  }
  return bytes;
}

TEST(IgnoredAddressesTest, IgnoredAddressesAreNoDifferencesAndTheReportSaysSo) {
  const auto image1 = BinImage(Bytes(false));
  const auto image2 = BinImage(Bytes(true));
  // With nothing ignored there are 14 differences in 4 ranges: pairs at 0x02, 0x10..0x13 and 0x20,
  // and 0x28..0x2F in file 2 only. Ignoring 0x11..0x12 and 0x20 splits 0x10..0x13 in two and drops
  // 0x20, so there are still 4 ranges but 11 differing. The last case counts 1+4+1+8+4096 = 4110
  // ignored bytes, including those neither file defines, but only 14 of them differing.
  const struct {
    std::vector<image::AddressRange> ignored;
    std::uint64_t differing, ranges, ignoredDiffering;
    bool found;
    std::string lines;
  } cases[] = {
      {{},
       14,
       4,
       0,
       true,
       "地址  文件1 文件2\n0002:  00   01\n0010:  00   02\n0011:  00   02\n0012:  00   02\n0013:  00   02\n0020:  00   03\n"
       "文件长度或地址空间不同\n文件1地址空间：0000---0027\n文件2地址空间：0000---002F\n"},
      {{{0x11, 0x12}, {0x20, 0x20}},
       11,
       4,
       3,
       true,
       "地址  文件1 文件2\n0002:  00   01\n0010:  00   02\n0013:  00   02\n"
       "文件长度或地址空间不同\n文件1地址空间：0000---0027\n文件2地址空间：0000---002F\n"
       "已忽略 3 字节，2 段（其中 3 字节不同）\n"},
      // Only the part beyond file 1 left: the ranges still differ, and so do the files.
      {{{0x00, 0x27}},
       8,
       1,
       6,
       true,
       "没有差异!\n文件长度或地址空间不同\n文件1地址空间：0000---0027\n文件2地址空间：0000---002F\n"
       "已忽略 40 字节，1 段（其中 6 字节不同）\n"},
      // Everything that differs ignored, the part beyond file 1 too: nothing differs.
      {{{0x02, 0x02}, {0x10, 0x13}, {0x20, 0x20}, {0x28, 0x2F}, {0x1000, 0x1FFF}},
       0,
       0,
       14,
       false,
       "没有差异!\n文件长度或地址空间不同\n文件1地址空间：0000---0027\n文件2地址空间：0000---002F\n"
       "已忽略 4110 字节，5 段（其中 14 字节不同）\n"},
  };
  for (const auto& c : cases) {
    for (const ReportDetail detail : {ReportDetail::kTotals, ReportDetail::kRanges, ReportDetail::kLines}) {
      const DifferenceReport report = CompareImages(image1, image2, CompareMode::kUsedOnly, detail, image::AddressSet(c.ignored));
      EXPECT_EQ(report.Totals().differing(), c.differing) << c.lines;
      EXPECT_EQ(report.Totals().ranges, c.ranges) << c.lines;
      EXPECT_EQ(report.Ignored().differing, c.ignoredDiffering) << c.lines;
      // FoundDifferences stays true while one-sided addresses remain, even though the lines report
      // then lists no byte pair and says there are no differences.
      EXPECT_EQ(report.FoundDifferences(), c.found) << c.lines;
      if (detail == ReportDetail::kLines) {
        EXPECT_EQ(LinesText(report), c.lines);
      }
    }
  }
}

TEST(IgnoredAddressesTest, OneSidedAddressesOfHexFilesAreIgnoredAlike) {
  // File 1 defines 0x00..0x07 and 0x10..0x17, file 2 only 0x00..0x07 with one other byte.
  const auto image1 =
      HexImage(HexText({DataRecord(0x00, test::Sequence(0, 8)), DataRecord(0x10, test::Sequence(0, 8)), test::kEndRecord}), 0xFF);
  std::vector<std::uint8_t> changed = test::Sequence(0, 8);
  changed[3] = 0x99;
  const auto image2 = HexImage(HexText({DataRecord(0x00, changed), test::kEndRecord}), 0xFF);
  // Ignoring 0x03 and file 1's one-sided 0x10..0x17 leaves nothing: 1 + 8 = 9 addresses, all of
  // them differing.
  const DifferenceReport report = CompareImages(image1, image2, CompareMode::kUsedOnly, ReportDetail::kLines,
                                                image::AddressSet({{0x03, 0x03}, {0x10, 0x17}}));
  EXPECT_FALSE(report.FoundDifferences());
  EXPECT_EQ(report.Ignored().differing, 9u);
  EXPECT_EQ(report.Ignored().addresses, 9u);
  platform::MemoryTextSink out;
  // The ranges report still notes the differing address spaces when no difference is left.
  WriteRangesReport(report, out);
  EXPECT_EQ(out.Text(),
            "没有差异!\n文件长度或地址空间不同\n文件1地址空间：0000---0017\n文件2地址空间：0000---0007\n"
            "已忽略 9 字节，2 段（其中 9 字节不同）\n");
}

}  // namespace
}  // namespace duomira::compare
