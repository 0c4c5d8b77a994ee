#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "compare/csv_report.h"
#include "compare/image_comparison.h"
#include "compare/image_text.h"
#include "compare/json_text.h"
#include "compare/lines_report.h"
#include "compare/ranges_report.h"
#include "compare/summary_report.h"
#include "image/image_builder.h"
#include "image/image_checksums.h"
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

std::string Ranges(const DifferenceReport& report) {
  platform::MemoryTextSink out;
  WriteRangesReport(report, out);
  return std::string(out.Text());
}

TEST(ReportFormsTest, TotalsAndRangesOfTheWorkedExample) {
  const DifferenceReport report = CompareImages(HexImage(kExampleHex), BinImage(kExampleBin), CompareMode::kWholeSpace);
  const DifferenceTotals totals = report.Totals();
  EXPECT_EQ(totals.bothBytes, 1u);
  EXPECT_EQ(totals.onlyFile1, 0u);
  EXPECT_EQ(totals.onlyFile2, 2u);
  EXPECT_EQ(totals.ranges, 1u);
  EXPECT_EQ(totals.span, (image::AddressRange{2, 4}));
  // 0002 differs, 0003 and 0004 only the BIN file defines: one range of both kinds.
  EXPECT_EQ(Ranges(report), "0002---0004  3  不同,仅文件2\n差异 3 字节，1 段：不同 1，仅文件1 0，仅文件2 2\n");
  EXPECT_EQ(Ranges(CompareImages(HexImage(kExampleHex), BinImage(kExampleBin), CompareMode::kUsedOnly)),
            "0002---0002  1  不同\n差异 1 字节，1 段：不同 1，仅文件1 0，仅文件2 0\n");
  EXPECT_EQ(Ranges(CompareImages(BinImage(kExampleBin), BinImage(kExampleBin), CompareMode::kUsedOnly)), "没有差异!\n");
}

// Ranges are maximal stretches of consecutive differing addresses, whatever their kinds.
TEST(ReportFormsTest, RangesOfTableCases) {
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
    const DifferenceReport report = CompareImages(HexImage(c.hex1), HexImage(c.hex2), CompareMode::kUsedOnly);
    const DifferenceTotals totals = report.Totals();
    EXPECT_EQ(totals.bothBytes, c.totals.bothBytes) << c.name;
    EXPECT_EQ(totals.onlyFile1, c.totals.onlyFile1) << c.name;
    EXPECT_EQ(totals.onlyFile2, c.totals.onlyFile2) << c.name;
    EXPECT_EQ(totals.ranges, c.totals.ranges) << c.name;
    EXPECT_EQ(totals.span, c.totals.span) << c.name;
    const std::string text = Ranges(report);
    EXPECT_EQ(text.substr(0, c.ranges.size()), c.ranges) << c.name;
  }
}

// Against a plain reading of the differences, address by address, over random images.
TEST(ReportFormsTest, RangesAgreeWithTheDifferences) {
  std::mt19937 random(5);
  for (int round = 0; round < 30; ++round) {
    image::ImageBuilder builder1;
    image::ImageBuilder builder2;
    for (int k = 0; k < 40; ++k) {
      std::vector<std::uint8_t> bytes(1 + random() % 40);
      for (auto& b : bytes) b = static_cast<std::uint8_t>(random() % 3);
      (k % 2 == 0 ? builder1 : builder2).Define(static_cast<std::uint32_t>(random() % 2000), bytes);
    }
    const auto image1 = std::move(builder1).Build(image::FileFormat::kHex, 0);
    const auto image2 = std::move(builder2).Build(image::FileFormat::kHex, 0);
    const DifferenceReport report = CompareImages(image1, image2, CompareMode::kUsedOnly);
    std::vector<DifferenceRange> expected;
    report.ForEachDifference([&expected](std::uint32_t address, DifferenceKind kind, std::uint8_t, std::uint8_t) {
      const auto bit = static_cast<std::uint8_t>(1u << static_cast<unsigned>(kind));
      if (!expected.empty() && expected.back().first + expected.back().length == address) {
        ++expected.back().length;
        expected.back().kinds |= bit;
      } else {
        expected.push_back({address, 1, bit});
      }
    });
    std::vector<DifferenceRange> ranges;
    report.ForEachRange([&ranges](const DifferenceRange& range) { ranges.push_back(range); });
    ASSERT_EQ(ranges.size(), expected.size()) << round;
    EXPECT_EQ(report.Totals().ranges, expected.size()) << round;
    for (std::size_t k = 0; k < ranges.size(); ++k) {
      EXPECT_EQ(ranges[k].first, expected[k].first) << round;
      EXPECT_EQ(ranges[k].length, expected[k].length) << round;
      EXPECT_EQ(ranges[k].kinds, expected[k].kinds) << round;
    }
  }
}

TEST(ReportFormsTest, LinesAndCsvCutShortByMaxLines) {
  const DifferenceReport report = CompareImages(HexImage(kExampleHex), BinImage(kExampleBin), CompareMode::kWholeSpace);
  platform::MemoryTextSink lines;
  WriteLinesReport(report, lines, 1);
  EXPECT_EQ(lines.Text(), "地址  文件1 文件2\n0002:  03   00\n（另有 2 行差异未列出）\n");
  platform::MemoryTextSink all;
  WriteLinesReport(report, all, 3);
  EXPECT_EQ(all.Text(), "地址  文件1 文件2\n0002:  03   00\n0003:  空   FF\n0004:  空   00\n");
  platform::MemoryTextSink csv;
  EXPECT_EQ(WriteCsvReport(report, csv), 0u);
  EXPECT_EQ(csv.Text(),
            "address,file1,file2,kind\r\n0x00000002,03,00,both\r\n0x00000003,,FF,file2-only\r\n0x00000004,,00,file2-only\r\n");
  // What was left out is counted for the caller to tell; every record stays data.
  platform::MemoryTextSink cut;
  EXPECT_EQ(WriteCsvReport(report, cut, 1), 2u);
  EXPECT_EQ(cut.Text(), "address,file1,file2,kind\r\n0x00000002,03,00,both\r\n");
}

TEST(ReportFormsTest, SummaryLinesAndImageFacts) {
  Comparison comparison{
      {"文件1", "v1.hex"},       {"文件2", "v2.bin"},
      CompareMode::kFilledSpace, HexImage(kExampleHex),
      BinImage(kExampleBin),     CompareImages(HexImage(kExampleHex), BinImage(kExampleBin), CompareMode::kFilledSpace)};
  platform::MemoryTextSink out;
  WriteSummaryReport(comparison, out);
  // The checksums are those of the BIN forms: 01 02 03 FF FF 06 and the file itself.
  const std::string crc1 = Crc32Text(image::ImageCrc32(comparison.image1));
  EXPECT_EQ(crc1, Crc32Text(image::ImageCrc32(BinImage({1, 2, 3, 0xFF, 0xFF, 6}))));
  EXPECT_EQ(out.Text().substr(0, out.Text().find("文件1 CRC32")),
            "差异字节: 2\n不同: 2\n仅文件1: 0\n仅文件2: 0\n差异段: 2\n首个差异: 00000002\n末个差异: 00000004\n地址空间相同: 是\n"
            "文件1: v1.hex\n文件1格式: HEX\n文件1字节数: 4\n文件1段数: 2\n文件1地址范围: 00000000---00000005\n");
  EXPECT_NE(out.Text().find("文件1 CRC32: " + crc1 + "\n"), std::string::npos);
  EXPECT_NE(out.Text().find("文件2格式: BIN\n文件2字节数: 6\n"), std::string::npos);
  EXPECT_EQ(SummaryLine(comparison),
            "差异 2 字节 / 2 段 · 文件1 CRC32 " + crc1 + " · 文件2 CRC32 " + Crc32Text(image::ImageCrc32(comparison.image2)));
}

// Known checksums: of nothing, and of a gap of fill that the CRC bridges by combination.
TEST(ReportFormsTest, ChecksumsOfTheBinForm) {
  EXPECT_EQ(Crc32Text(image::ImageCrc32(BinImage({}))), "00000000");
  EXPECT_EQ(Sha256Text(image::ImageSha256(BinImage({}))), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  // "123456789", the CRC-32 check value.
  EXPECT_EQ(Crc32Text(image::ImageCrc32(BinImage({'1', '2', '3', '4', '5', '6', '7', '8', '9'}, 0x100))), "CBF43926");
  std::vector<std::uint8_t> dense(70000, 0xA5);
  dense.front() = 1;
  dense.back() = 2;
  const auto sparse =
      HexImage(HexText({DataRecord(0, {1}), test::LinearAddressRecord(1), DataRecord(70000 - 1 - 0x10000, {2})}), 0xA5);
  EXPECT_EQ(image::ImageCrc32(sparse), image::ImageCrc32(BinImage(dense)));
  EXPECT_EQ(image::ImageSha256(sparse), image::ImageSha256(BinImage(dense)));
  EXPECT_EQ(Sha256Text(image::ImageSha256(BinImage({'a', 'b', 'c'}))),
            "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  // The whole address space: a gap of 4 GiB less two bytes, more than a 32-bit length
  // holds (as zlib's is on Windows). The value is Python's zlib.crc32 of that BIN.
  const auto spread = HexImage(HexText({DataRecord(0, {1}), test::LinearAddressRecord(0xFFFF), DataRecord(0xFFFF, {2})}), 0xA5);
  EXPECT_EQ(Crc32Text(image::ImageCrc32(spread)), "EDB7E950");
}

TEST(ReportFormsTest, JsonStrings) {
  EXPECT_EQ(JsonString("a\"b\\c\n"), "\"a\\\"b\\\\c\\u000a\"");
  EXPECT_EQ(JsonString("固件.hex"), "\"\\u56fa\\u4ef6.hex\"");
  EXPECT_EQ(JsonString("\xF0\x9F\x98\x80"), "\"\\ud83d\\ude00\"");
  // Bytes that are no UTF-8: a GBK name, a lone continuation byte, an overlong form.
  EXPECT_EQ(JsonString("\xB9\xCC.bin"), "\"\\ufffd\\ufffd.bin\"");
  EXPECT_EQ(JsonString("\x80\xC0\xAF"), "\"\\ufffd\\ufffd\\ufffd\"");
}

}  // namespace
}  // namespace duomira::compare
