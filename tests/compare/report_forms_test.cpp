/*
 * Tests the report forms made from one comparison: range lines with their totals, the lines
 * report, CSV, the summary and JSON, together with image checksums and JSON string escaping. Most
 * cases reuse the worked example, a HEX image with fill FF against a six-byte BIN, so that each
 * form can be checked as exact text. Ranges writes any report to a fresh in-memory sink. Compared
 * builds the report first and then moves both images into a Comparison, as the summary and JSON
 * writers take it.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "compare/csv_report.h"
#include "compare/image_comparison.h"
#include "compare/json_report.h"
#include "compare/lines_report.h"
#include "compare/ranges_report.h"
#include "compare/summary_report.h"
#include "image/image_builder.h"
#include "image/image_checksums.h"
#include "image/image_text.h"
#include "platform/json_text.h"
#include "platform/memory_text_sink.h"
#include "support/hex_records.h"
#include "support/images.h"

namespace duomira::compare {
namespace {

using test::BinImage;
using test::DataRecord;
using test::HexImage;
using test::HexText;

// HEX file 1 (fill FF): 01 02 03 at 0000, 06 at 0005; BIN file 2: 01 02 00 FF 00 06.
const std::string kExampleHex = HexText({DataRecord(0x0000, {1, 2, 3}), DataRecord(0x0005, {6})});
const std::vector<std::uint8_t> kExampleBin = {0x01, 0x02, 0x00, 0xFF, 0x00, 0x06};

// Each call starts with an empty sink, so calling it twice on one report never joins the two
// texts.
std::string Ranges(const DifferenceReport& report) {
  platform::MemoryTextSink out;
  WriteRangesReport(report, out);
  return std::string(out.Text());
}

// A comparison as the compare command makes it: the report reads from the images it holds.
Comparison Compared(image::FirmwareImage image1, image::FirmwareImage image2, CompareMode mode,
                    ReportDetail detail = ReportDetail::kLines) {
  // The report must be made before the parameters are moved into the Comparison below; in the
  // other order it would compare moved-from images.
  DifferenceReport report = CompareImages(image1, image2, mode, detail);
  // The file names given here are what the summary and JSON tests later search for in their
  // output.
  return Comparison{{"文件1", "v1.hex"}, {"文件2", "v2.bin"}, mode, std::move(image1), std::move(image2), std::move(report)};
}

TEST(ReportFormsTest, TotalsAndRangesOfTheWorkedExample) {
  const Comparison whole = Compared(HexImage(kExampleHex), BinImage(kExampleBin), CompareMode::kWholeSpace);
  const DifferenceReport& report = whole.report;
  const DifferenceTotals totals = report.Totals();
  // Whole space: 0002 holds 03 against 00, and 0003 and 0004 only the BIN defines. That makes one
  // kBothBytes, two kFile2-only and one range spanning 2 to 4.
  EXPECT_EQ(totals.bothBytes, 1u);
  EXPECT_EQ(totals.onlyFile1, 0u);
  EXPECT_EQ(totals.onlyFile2, 2u);
  EXPECT_EQ(totals.ranges, 1u);
  EXPECT_EQ(totals.span, (image::AddressRange{2, 4}));
  // 0002 differs, 0003 and 0004 only the BIN file defines: one range of both kinds.
  EXPECT_EQ(Ranges(report), "0002---0004  3  不同,仅文件2\n差异 3 字节，1 段：不同 1，仅文件1 0，仅文件2 2\n");
  // In used-only mode the addresses only the BIN defines are not compared, so only 0002 is left.
  EXPECT_EQ(Ranges(Compared(HexImage(kExampleHex), BinImage(kExampleBin), CompareMode::kUsedOnly).report),
            "0002---0002  1  不同\n差异 1 字节，1 段：不同 1，仅文件1 0，仅文件2 0\n");
  // With no difference the form writes the single no-difference line and no totals line.
  EXPECT_EQ(Ranges(Compared(BinImage(kExampleBin), BinImage(kExampleBin), CompareMode::kUsedOnly).report), "没有差异!\n");
}

// Ranges are maximal stretches of consecutive differing addresses, whatever their kinds.
TEST(ReportFormsTest, RangesOfTableCases) {
  // The totals are given in the order bothBytes, onlyFile1, onlyFile2, ranges, span. KindsTouching
  // traced: address 0 differs (1 against 0), 1 only file 1 defines, 2 and 3 only file 2, and 4
  // agrees; that gives one range 0000---0003 with all three kinds.
  const struct {
    const char* name;
    std::string hex1;
    std::string hex2;
    std::string ranges;  // the lines before the totals
    DifferenceTotals totals;
  } cases[] = {
      {"SingleBytes",
       HexText({DataRecord(0, {1, 2, 3, 4, 5})}),
       HexText({DataRecord(0, {1, 0, 3, 0, 5})}),
       "0001---0001  1  不同\n0003---0003  1  不同\n",
       {2, 0, 0, 2, image::AddressRange{1, 3}}},
      {"KindsTouching",
       HexText({DataRecord(0, {1, 2}), DataRecord(4, {5})}),
       HexText({DataRecord(0, {0}), DataRecord(2, {3, 4, 5})}),
       "0000---0003  4  不同,仅文件1,仅文件2\n",
       {1, 1, 2, 1, image::AddressRange{0, 3}}},
      {"EmptyColumnsOnly",
       HexText({DataRecord(0, {1}), DataRecord(5, {9})}),
       HexText({DataRecord(0, {1}), DataRecord(2, {7, 7}), DataRecord(5, {9})}),
       "0002---0003  2  仅文件2\n",
       {0, 0, 2, 1, image::AddressRange{2, 3}}},
      {"Across64KiB",
       HexText({DataRecord(0xFFFE, {1, 2, 3, 4})}),
       HexText({DataRecord(0xFFFE, {0, 0, 0, 0})}),
       "0FFFE---10001  4  不同\n",
       {4, 0, 0, 1, image::AddressRange{0xFFFE, 0x10001}}},
      {"TheLastAddress",
       HexText({test::LinearAddressRecord(0xFFFF), DataRecord(0xFFFE, {1, 2})}),
       HexText({test::LinearAddressRecord(0xFFFF), DataRecord(0xFFFE, {1, 3})}),
       "FFFFFFFF---FFFFFFFF  1  不同\n",
       {1, 0, 0, 1, image::AddressRange{0xFFFFFFFF, 0xFFFFFFFF}}},
  };
  for (const auto& c : cases) {
    const Comparison comparison = Compared(HexImage(c.hex1), HexImage(c.hex2), CompareMode::kUsedOnly);
    const DifferenceReport& report = comparison.report;
    const DifferenceTotals totals = report.Totals();
    EXPECT_EQ(totals.bothBytes, c.totals.bothBytes) << c.name;
    EXPECT_EQ(totals.onlyFile1, c.totals.onlyFile1) << c.name;
    EXPECT_EQ(totals.onlyFile2, c.totals.onlyFile2) << c.name;
    EXPECT_EQ(totals.ranges, c.totals.ranges) << c.name;
    EXPECT_EQ(totals.span, c.totals.span) << c.name;
    const std::string text = Ranges(report);
    // Only the leading range lines are compared here. The totals line after them is checked
    // through Totals() above.
    EXPECT_EQ(text.substr(0, c.ranges.size()), c.ranges) << c.name;
  }
}

// Against a plain reading of the differences, address by address, over random images.
TEST(ReportFormsTest, RangesAgreeWithTheDifferences) {
  // A fixed seed gives the same thirty pairs of images on every run, so a failing round can be
  // repeated.
  std::mt19937 random(5);
  for (int round = 0; round < 30; ++round) {
    image::ImageBuilder builder1;
    image::ImageBuilder builder2;
    for (int k = 0; k < 40; ++k) {
      // The values are only 0 to 2, so bytes that both images define at the same address often
      // agree. Even k go to image 1 and odd k to image 2, at random starts below 2000.
      std::vector<std::uint8_t> bytes(1 + random() % 40);
      for (auto& b : bytes) b = static_cast<std::uint8_t>(random() % 3);
      (k % 2 == 0 ? builder1 : builder2).Define(static_cast<std::uint32_t>(random() % 2000), bytes);
    }
    const auto image1 = std::move(builder1).Build(image::FileFormat::kHex, 0);
    const auto image2 = std::move(builder2).Build(image::FileFormat::kHex, 0);
    const DifferenceReport report = CompareImages(image1, image2, CompareMode::kUsedOnly);
    std::vector<DifferenceRange> expected;
    // Folds the differences into maximal runs, relying on ForEachDifference giving them in rising
    // address order. A difference at first+length extends the last run and ORs in its kind's bit;
    // any other opens a new run. For example, differences at 5, 6 and 9 give {5,2} and {9,1}.
    report.ForEachDifference([&expected](Difference d) {
      const auto bit = static_cast<std::uint8_t>(1u << static_cast<unsigned>(d.kind));
      if (!expected.empty() && expected.back().first + expected.back().length == d.address) {
        ++expected.back().length;
        expected.back().kinds |= bit;
      } else {
        expected.push_back({d.address, 1, bit});
      }
    });
    // A report that keeps only the ranges, or only the totals, tells the same.
    const DifferenceReport rangesOnly = CompareImages(image1, image2, CompareMode::kUsedOnly, ReportDetail::kRanges);
    const DifferenceReport totalsOnly = CompareImages(image1, image2, CompareMode::kUsedOnly, ReportDetail::kTotals);
    // The totals-only report keeps no ranges to walk, so it is checked below through its totals
    // alone.
    for (const DifferenceReport* kept : {&report, &rangesOnly}) {
      std::vector<DifferenceRange> ranges;
      kept->ForEachRange([&ranges](const DifferenceRange& range) { ranges.push_back(range); });
      ASSERT_EQ(ranges.size(), expected.size()) << round;
      for (std::size_t k = 0; k < ranges.size(); ++k) {
        EXPECT_EQ(ranges[k].first, expected[k].first) << round;
        EXPECT_EQ(ranges[k].length, expected[k].length) << round;
        EXPECT_EQ(ranges[k].kinds, expected[k].kinds) << round;
      }
    }
    for (const DifferenceReport* kept : {&report, &rangesOnly, &totalsOnly}) {
      const DifferenceTotals totals = kept->Totals();
      EXPECT_EQ(totals.ranges, expected.size()) << round;
      // The totals are compared with those of the full report, because the fold above counts
      // ranges but not kinds.
      EXPECT_EQ(totals.differing(), report.Totals().differing()) << round;
      EXPECT_EQ(totals.onlyFile1, report.Totals().onlyFile1) << round;
      EXPECT_EQ(totals.span, report.Totals().span) << round;
    }
  }
}

// The forms of our own count every address that only one image defines, also outside the
// range both cover, so that they never say nothing differs where the ranges do; the lines
// and the exit status stay those of the common range.
TEST(ReportFormsTest, WhatLiesOutsideTheCommonRangeCounts) {
  // 1024 bytes at 0x08000000, written as 64 records of 16 bytes under the upper linear address
  // 0x0800.
  std::vector<std::uint8_t> build(0x400);
  for (std::size_t k = 0; k < build.size(); ++k) build[k] = static_cast<std::uint8_t>(k * 7);
  std::string buildHex = test::LinearAddressRecord(0x0800) + "\r\n";
  for (std::size_t k = 0; k < build.size(); k += 16) {
    buildHex += DataRecord(static_cast<std::uint16_t>(k), {build.begin() + k, build.begin() + k + 16}) + "\r\n";
  }
  // lines is the lines report, the same in every mode; ranges is the range text that comes before
  // the range-difference lines the ranges report repeats. Traced: the read-back holds 1024 - 300 =
  // 724 = 0x2D4 bytes, so it ends at 80002D3, and 80002D4---80003FF is 300 bytes only file 1
  // defines.
  const struct {
    const char* name;
    image::FirmwareImage image1;
    image::FirmwareImage image2;
    std::string lines;
    std::string ranges;
  } cases[] = {
      {"AReadBackLacksTheLast300Bytes", HexImage(buildHex), BinImage({build.begin(), build.end() - 300}, 0x08000000),
       "没有差异!\n文件长度或地址空间不同\n文件1地址空间：8000000---80003FF\n文件2地址空间：8000000---80002D3\n",
       "80002D4---80003FF  300  仅文件1\n差异 300 字节，1 段：不同 0，仅文件1 300，仅文件2 0\n"},
      {"ADumpBeyondTheBuild", HexImage(HexText({DataRecord(0, {1, 2})})), BinImage({1, 2, 3, 4}),
       "没有差异!\n文件长度或地址空间不同\n文件1地址空间：0000---0001\n文件2地址空间：0000---0003\n",
       "0002---0003  2  仅文件2\n差异 2 字节，1 段：不同 0，仅文件1 0，仅文件2 2\n"},
      {"NoCommonAddress", HexImage(HexText({DataRecord(0x1000, {1, 2})})),
       HexImage(HexText({DataRecord(0, {3}), DataRecord(2, {4})})),
       "文件长度或地址空间不同\n文件1地址空间：1000---1001\n文件2地址空间：0000---0002\n",
       "0000---0000  1  仅文件2\n0002---0002  1  仅文件2\n1000---1001  2  仅文件1\n"
       "差异 4 字节，3 段：不同 0，仅文件1 2，仅文件2 2\n"},
      {"BeforeAndAfterTheCommonRange", HexImage(HexText({DataRecord(0, {1, 2, 3})})),
       HexImage(HexText({DataRecord(1, {2, 9, 4})})),
       "地址  文件1 文件2\n0002:  03   09\n文件长度或地址空间不同\n文件1地址空间：0000---0002\n文件2地址空间：0001---0003\n",
       "0000---0000  1  仅文件1\n0002---0003  2  不同,仅文件2\n差异 3 字节，2 段：不同 1，仅文件1 1，仅文件2 1\n"},
  };
  for (const auto& c : cases) {
    for (const CompareMode mode : {CompareMode::kUsedOnly, CompareMode::kWholeSpace, CompareMode::kFilledSpace}) {
      const DifferenceReport report = CompareImages(c.image1, c.image2, mode);
      platform::MemoryTextSink lines;
      WriteLinesReport(report, lines);
      EXPECT_EQ(lines.Text(), c.lines) << c.name;
      // Every case has differing address ranges, so the search finds the first range line and the
      // tail taken here is exactly those lines.
      const std::string rangeLines(lines.Text().substr(lines.Text().find("文件长度")));
      EXPECT_EQ(Ranges(report), c.ranges + rangeLines) << c.name;
      EXPECT_TRUE(report.FoundDifferences()) << c.name;
      platform::MemoryTextSink csv;
      WriteCsvReport(report, csv);
      const std::string csvText(csv.Text());
      // One CSV record per differing address plus the header. Counting '\n' works because each
      // record ends in "\r\n".
      EXPECT_EQ(static_cast<std::uint64_t>(std::count(csvText.begin(), csvText.end(), '\n')), report.Totals().differing() + 1)
          << c.name;
    }
  }
}

TEST(ReportFormsTest, LinesAndCsvCutShortByMaxLines) {
  const Comparison whole = Compared(HexImage(kExampleHex), BinImage(kExampleBin), CompareMode::kWholeSpace);
  const DifferenceReport& report = whole.report;
  platform::MemoryTextSink lines;
  // With a limit of one line only 0002 is listed, and a closing line tells how many lines were
  // left out.
  WriteLinesReport(report, lines, 1);
  EXPECT_EQ(lines.Text(), "地址  文件1 文件2\n0002:  03   00\n（另有 2 行差异未列出）\n");
  platform::MemoryTextSink all;
  WriteLinesReport(report, all, 3);
  EXPECT_EQ(all.Text(), "地址  文件1 文件2\n0002:  03   00\n0003:  空   FF\n0004:  空   00\n");
  platform::MemoryTextSink csv;
  // WriteCsvReport returns how many records it left out and adds no notice text: 0 here and 2 with
  // a limit of 1.
  EXPECT_EQ(WriteCsvReport(report, csv), 0u);
  EXPECT_EQ(csv.Text(),
            "address,file1,file2,kind\r\n0x00000002,03,00,both\r\n0x00000003,,FF,file2-only\r\n0x00000004,,00,file2-only\r\n");
  // What was left out is counted for the caller to tell; every record stays data.
  platform::MemoryTextSink cut;
  EXPECT_EQ(WriteCsvReport(report, cut, 1), 2u);
  EXPECT_EQ(cut.Text(), "address,file1,file2,kind\r\n0x00000002,03,00,both\r\n");
}

TEST(ReportFormsTest, SummaryLinesAndImageFacts) {
  // Filled space with fill FF: 0002 holds 03 against 00, 0003 holds FF against FF and agrees, 0004
  // holds FF against 00. That is two differing bytes in two ranges, since 0002 and 0004 are not
  // adjacent.
  const Comparison comparison = Compared(HexImage(kExampleHex), BinImage(kExampleBin), CompareMode::kFilledSpace);
  platform::MemoryTextSink out;
  WriteSummaryReport(comparison, out);
  // The checksums are those of the BIN forms: 01 02 03 FF FF 06 and the file itself.
  const std::string crc1 = image::Crc32Text(image::ImageCrc32(comparison.image1));
  EXPECT_EQ(crc1, image::Crc32Text(image::ImageCrc32(BinImage({1, 2, 3, 0xFF, 0xFF, 6}))));
  // Compared up to the CRC line only. The CRC is computed at run time and is checked by search
  // below.
  EXPECT_EQ(out.Text().substr(0, out.Text().find("文件1 CRC32")),
            "差异字节: 2\n不同: 2\n仅文件1: 0\n仅文件2: 0\n差异段: 2\n首个差异: 00000002\n末个差异: 00000004\n地址空间相同: 是\n"
            "文件1: v1.hex\n文件1格式: HEX\n文件1字节数: 4\n文件1段数: 2\n文件1地址范围: 00000000---00000005\n");
  EXPECT_NE(out.Text().find("文件1 CRC32: " + crc1 + "\n"), std::string::npos);
  EXPECT_NE(out.Text().find("文件2格式: BIN\n文件2字节数: 6\n"), std::string::npos);
  EXPECT_EQ(SummaryLine(comparison), "差异 2 字节 / 2 段 · 文件1 CRC32 " + crc1 + " · 文件2 CRC32 " +
                                         image::Crc32Text(image::ImageCrc32(comparison.image2)));
}

// Known checksums: of nothing, and of a gap of fill that the CRC bridges by combination.
TEST(ReportFormsTest, ChecksumsOfTheBinForm) {
  // An image with no bytes hashes as empty input.
  EXPECT_EQ(image::Crc32Text(image::ImageCrc32(BinImage({}))), "00000000");
  EXPECT_EQ(image::Sha256Text(image::ImageSha256(BinImage({}))),
            "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  // "123456789", the CRC-32 check value.
  EXPECT_EQ(image::Crc32Text(image::ImageCrc32(BinImage({'1', '2', '3', '4', '5', '6', '7', '8', '9'}, 0x100))), "CBF43926");
  // The dense BIN spells out every byte. The sparse HEX defines only address 0 and 69999 (offset
  // 69999 - 0x10000 under upper address 1), so its A5 fill must supply the other 69998 bytes for
  // the hashes to match.
  std::vector<std::uint8_t> dense(70000, 0xA5);
  dense.front() = 1;
  dense.back() = 2;
  const auto sparse =
      HexImage(HexText({DataRecord(0, {1}), test::LinearAddressRecord(1), DataRecord(70000 - 1 - 0x10000, {2})}), 0xA5);
  EXPECT_EQ(image::ImageCrc32(sparse), image::ImageCrc32(BinImage(dense)));
  EXPECT_EQ(image::ImageSha256(sparse), image::ImageSha256(BinImage(dense)));
  EXPECT_EQ(image::Sha256Text(image::ImageSha256(BinImage({'a', 'b', 'c'}))),
            "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  // The whole address space: a gap of 4 GiB less two bytes, more than a 32-bit length
  // holds (as zlib's is on Windows). The value is Python's zlib.crc32 of that BIN.
  const auto spread = HexImage(HexText({DataRecord(0, {1}), test::LinearAddressRecord(0xFFFF), DataRecord(0xFFFF, {2})}), 0xA5);
  EXPECT_EQ(image::Crc32Text(image::ImageCrc32(spread)), "EDB7E950");
}

// An image without bytes has no range in JSON (null), whatever its range line shows.
TEST(ReportFormsTest, AnImageWithoutBytesHasNoRangeInJson) {
  // File 1 is an empty BIN; its range line shows 0000---FFFFFFFF, which is checked at the end of
  // this test.
  const Comparison comparison =
      Compared(BinImage({}), HexImage(HexText({DataRecord(0x10, {1})})), CompareMode::kUsedOnly, ReportDetail::kRanges);
  platform::MemoryTextSink json;
  WriteJsonReport(comparison, json, false);
  const std::string text(json.Text());
  // Cutting the text at file 2's name keeps the search for null bounds inside file 1's object.
  const std::string file1 = text.substr(0, text.find("\"name\": \"v2.bin\""));
  EXPECT_NE(file1.find("\"lowest\": null,\n      \"highest\": null,"), std::string::npos) << text;
  EXPECT_NE(text.find("\"first\": \"0x00000010\""), std::string::npos) << text;
  EXPECT_EQ(comparison.report.RangeLines()[1], "文件1地址空间：0000---FFFFFFFF");
}

TEST(ReportFormsTest, JsonStrings) {
  EXPECT_EQ(platform::JsonString("a\"b\\c\n"), "\"a\\\"b\\\\c\\u000a\"");
  EXPECT_EQ(platform::JsonString("固件.hex"), "\"\\u56fa\\u4ef6.hex\"");
  EXPECT_EQ(platform::JsonString("\xF0\x9F\x98\x80"), "\"\\ud83d\\ude00\"");
  // Bytes that are no UTF-8: a GBK name, a lone continuation byte, an overlong form.
  EXPECT_EQ(platform::JsonString("\xB9\xCC.bin"), "\"\\ufffd\\ufffd.bin\"");
  // Each byte that starts no valid UTF-8 sequence becomes its own U+FFFD.
  EXPECT_EQ(platform::JsonString("\x80\xC0\xAF"), "\"\\ufffd\\ufffd\\ufffd\"");
}

}  // namespace
}  // namespace duomira::compare
