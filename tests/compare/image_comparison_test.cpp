#include "compare/image_comparison.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "compare/lines_report.h"
#include "image/address_set.h"
#include "image/image_builder.h"
#include "platform/gbk.h"
#include "platform/memory_text_sink.h"
#include "platform/platform_error.h"
#include "support/hex_records.h"
#include "support/images.h"
#include "support/mapped_image.h"
#include "support/temp_dir.h"

namespace duomira::compare {
namespace {

using test::BinImage;
using test::DataRecord;
using test::HexImage;
using test::HexText;
using Lines = std::vector<std::string>;

// What the report leaves in a pane that was empty before.
Lines PaneLines(const DifferenceReport& report) {
  Lines lines;
  report.ForEachBodyLine([&lines](std::string_view line) { lines.emplace_back(line); });
  for (const std::string& line : report.RangeLines()) lines.push_back(line);
  return lines;
}

Lines Compare(const image::FirmwareImage& a, const image::FirmwareImage& b, CompareMode mode = CompareMode::kUsedOnly) {
  return PaneLines(CompareImages(a, b, mode));
}

// The lines report as it is written when the comparison keeps every line, and as it is
// written when the lines go out as they are found.
std::string StoredLines(const image::FirmwareImage& a, const image::FirmwareImage& b, CompareMode mode,
                        const image::AddressSet& ignored = {}, const CompareSpan& span = {}) {
  platform::MemoryTextSink text;
  WriteLinesReport(CompareImages(a, b, mode, ReportDetail::kLines, ignored, span), text);
  return std::string(text.Text());
}
std::string StreamedLines(const image::FirmwareImage& a, const image::FirmwareImage& b, CompareMode mode,
                          const image::AddressSet& ignored = {}, const CompareSpan& span = {}) {
  platform::MemoryTextSink text;
  const DifferenceReport report = CompareImages(a, b, mode, ReportDetail::kTotals, ignored, span, &text);
  WriteLinesReportEnd(report, text);
  return std::string(text.Text());
}

// HEX file 1 (fill FF): 01 02 03 at 0000, 06 at 0005; BIN file 2: 01 02 00 FF 00 06.
const std::string kExampleHex = HexText({DataRecord(0x0000, {1, 2, 3}), DataRecord(0x0005, {6}), test::kEndRecord});
const std::vector<std::uint8_t> kExampleBin = {0x01, 0x02, 0x00, 0xFF, 0x00, 0x06};
constexpr CompareMode kModes[] = {CompareMode::kUsedOnly, CompareMode::kWholeSpace, CompareMode::kFilledSpace};

TEST(ImageComparisonTest, HexAgainstBinInEachMode) {
  const auto hex = HexImage(kExampleHex, 0xFF);
  const auto bin = BinImage(kExampleBin);
  const struct {
    int mode;
    bool swapped;
    Lines lines;
  } cases[] = {
      {0, false, {"地址  文件1 文件2", "0002:  03   00"}},
      {1, false, {"地址  文件1 文件2", "0002:  03   00", "0003:  空   FF", "0004:  空   00"}},
      {2, false, {"地址  文件1 文件2", "0002:  03   00", "0004:  FF   00"}},
      {1, true, {"地址  文件1 文件2", "0002:  00   03", "0003:  FF   空", "0004:  00   空"}},
      {0, true, {"地址  文件1 文件2", "0002:  00   03"}},
      {2, true, {"地址  文件1 文件2", "0002:  00   03", "0004:  00   FF"}},
      // Any other mode index acts as the first.
      {-1, false, {"地址  文件1 文件2", "0002:  03   00"}},
      {7, true, {"地址  文件1 文件2", "0002:  00   03"}},
  };
  for (const auto& c : cases) {
    const CompareMode mode = CompareModeFromIndex(c.mode);
    EXPECT_EQ(c.swapped ? Compare(bin, hex, mode) : Compare(hex, bin, mode), c.lines) << c.mode << c.swapped;
  }
}

TEST(ImageComparisonTest, FurtherCases) {
  std::vector<std::uint8_t> big1(0x20000, 0x00);
  std::vector<std::uint8_t> big2 = big1;
  big2[0x1ABCD] = 0x5A;
  const struct {
    const char* name;
    image::FirmwareImage a;
    image::FirmwareImage b;
    Lines lines;
  } cases[] = {
      {"BinRangesDiffer",
       BinImage({0x00, 0x11, 0x22, 0x33}),
       BinImage({0x00, 0x11, 0x2F, 0x33, 0x44, 0x55}),
       {"地址  文件1 文件2", "0002:  22   2F", "文件长度或地址空间不同", "文件1地址空间：0000---0003",
        "文件2地址空间：0000---0005"}},
      {"FiveDigits", BinImage(big1), BinImage(big2), {" 地址  文件1 文件2", "1ABCD:  00   5A"}},
      {"IdenticalBin", BinImage({1, 2, 3}), BinImage({1, 2, 3}), {"没有差异!"}},
      {"SameHexRecordsOtherFills", HexImage(kExampleHex, 0x00), HexImage(kExampleHex, 0xFF), {"没有差异!"}},
      {"SingleCommonAddress",
       BinImage({7}),
       BinImage({7, 8}),
       {"没有差异!", "文件长度或地址空间不同", "文件1地址空间：0000---0000", "文件2地址空间：0000---0001"}},
      {"NoCommonHexAddress",
       HexImage(HexText({DataRecord(0x1000, test::Sequence(0, 16))})),
       HexImage(HexText({DataRecord(0x0000, test::Sequence(0, 16))})),
       {"文件长度或地址空间不同", "文件1地址空间：1000---100F", "文件2地址空间：0000---000F"}},
      {"EmptyBinAgainstBin",
       BinImage({}),
       BinImage(test::Sequence(0, 16)),
       {"文件长度或地址空间不同", "文件1地址空间：0000---FFFFFFFF", "文件2地址空间：0000---000F"}},
      {"TwoEmptyBin", BinImage({}), BinImage({}), {}},
      // A HEX image without records holds no byte, even where its range reads 0.
      {"HexWithoutRecords",
       HexImage(HexText({test::kEndRecord})),
       BinImage({1}),
       {"文件长度或地址空间不同", "文件1地址空间：FFFFFFFF---0000", "文件2地址空间：0000---0000"}},
      {"TwoHexWithoutRecords", HexImage(HexText({test::kEndRecord})), HexImage(HexText({test::kEndRecord})), {}},
  };
  for (const auto& c : cases) EXPECT_EQ(Compare(c.a, c.b), c.lines) << c.name;
}

// The comparison engineers make most: a HEX build at 0x08000000 against a read-back dump
// of the same flash, a BIN file whose first byte is the byte at 0x08000000. The dump holds
// the erased value FF where the build defines nothing and runs on past the build's end.
TEST(ImageComparisonTest, BuildAgainstADumpAtItsBase) {
  const auto build = HexImage(HexText({test::LinearAddressRecord(0x0800), DataRecord(0x0000, test::Sequence(0, 16)),
                                       DataRecord(0x0020, test::Sequence(0x20, 8))}),
                              0xFF);
  std::vector<std::uint8_t> dump(0x30, 0xFF);
  std::copy_n(test::Sequence(0, 16).begin(), 16, dump.begin());
  std::copy_n(test::Sequence(0x20, 8).begin(), 8, dump.begin() + 0x20);
  dump[0x03] = 0xAA;  // a changed byte the build defines
  dump[0x15] = 0x00;  // a byte the build leaves undefined
  // The highest address needs seven digits.
  const Lines ranges = {"文件长度或地址空间不同", "文件1地址空间：8000000---8000027", "文件2地址空间：8000000---800002F"};
  const auto withRanges = [&ranges](Lines lines) {
    lines.insert(lines.end(), ranges.begin(), ranges.end());
    return lines;
  };
  EXPECT_EQ(Compare(build, BinImage(dump, 0x08000000), CompareMode::kUsedOnly),
            withRanges({"   地址  文件1 文件2", "8000003:  03   AA"}));
  EXPECT_EQ(Compare(build, BinImage(dump, 0x08000000), CompareMode::kFilledSpace),
            withRanges({"   地址  文件1 文件2", "8000003:  03   AA", "8000015:  FF   00"}));
  const Lines whole = Compare(build, BinImage(dump, 0x08000000), CompareMode::kWholeSpace);
  ASSERT_EQ(whole.size(), 2 + 16 + 3u);
  EXPECT_EQ(whole[2], "8000010:  空   FF");
  EXPECT_EQ(whole[7], "8000015:  空   00");
  // The dump read from address 0, as before there were base addresses, shares nothing.
  EXPECT_EQ(Compare(build, BinImage(dump)),
            (Lines{"文件长度或地址空间不同", "文件1地址空间：8000000---8000027", "文件2地址空间：0000000---000002F"}));
}

// Addresses up to 0xFFFFFFFF compare like any other, with eight-digit addresses.
TEST(ImageComparisonTest, TheTopOfTheAddressSpace) {
  const auto ends =
      HexImage(HexText({DataRecord(0, {1}), test::LinearAddressRecord(0xFFFF), DataRecord(0xFF00, test::Sequence(0, 255))}));
  for (const CompareMode mode : kModes) EXPECT_EQ(Compare(ends, ends, mode), (Lines{"没有差异!"}));
  std::vector<std::uint8_t> top = test::Sequence(0, 16);
  const auto topBin = BinImage(top, 0xFFFFFFF0);
  top[15] = 0;
  EXPECT_EQ(Compare(topBin, BinImage(top, 0xFFFFFFF0)), (Lines{"    地址  文件1 文件2", "FFFFFFFF:  0F   00"}));
  EXPECT_EQ(Compare(BinImage({7}, 0x80000000), BinImage({8}, 0x80000000)),
            (Lines{"    地址  文件1 文件2", "80000000:  07   08"}));
  // A HEX image with bytes at both ends against a BIN at the top: only the top up to the
  // HEX image's highest address is shared.
  EXPECT_EQ(
      Compare(ends, BinImage(test::Sequence(0, 256), 0xFFFFFF00), CompareMode::kWholeSpace),
      (Lines{"没有差异!", "文件长度或地址空间不同", "文件1地址空间：00000000---FFFFFFFE", "文件2地址空间：FFFFFF00---FFFFFFFF"}));
}

// An empty BIN file shows the range below its base, as the empty file at 0 always did.
TEST(ImageComparisonTest, AnEmptyBinAtABase) {
  EXPECT_EQ(Compare(BinImage({}, 0x100), BinImage({1})),
            (Lines{"文件长度或地址空间不同", "文件1地址空间：0100---00FF", "文件2地址空间：0000---0000"}));
}

TEST(ImageComparisonTest, AnAddressOnlyOneHexFileDefinesIsEmptyInTheOther) {
  const std::string text1 = HexText({DataRecord(0x0000, test::Sequence(0, 16)), DataRecord(0x0018, {1})});
  const std::string text2 = HexText({DataRecord(0x0000, test::Sequence(0, 0x11)), DataRecord(0x0010, {0xAB})});
  for (const CompareMode mode : kModes) {
    for (const std::uint8_t fill : {0x00, 0xAB}) {
      EXPECT_EQ(Compare(HexImage(text1, fill), HexImage(text2, 0xFF - fill), mode),
                (Lines{"地址  文件1 文件2", "0010:  空   AB", "文件长度或地址空间不同", "文件1地址空间：0000---0018",
                       "文件2地址空间：0000---0010"}));
      EXPECT_EQ(Compare(HexImage(text2, fill), HexImage(text1, fill), mode),
                (Lines{"地址  文件1 文件2", "0010:  AB   空", "文件长度或地址空间不同", "文件1地址空间：0000---0010",
                       "文件2地址空间：0000---0018"}));
    }
  }
}

TEST(ImageComparisonTest, AddressWidthFollowsTheLargerMaxAddr) {
  const struct {
    std::uint32_t maxAddr;
    std::string header;
    std::string line;
  } cases[] = {
      {0xFFFF, "地址  文件1 文件2", "0000:  01   02"},          {0x10000, " 地址  文件1 文件2", "00000:  01   02"},
      {0xFFFFF, " 地址  文件1 文件2", "00000:  01   02"},       {0x100000, "  地址  文件1 文件2", "000000:  01   02"},
      {0x1000000, "   地址  文件1 文件2", "0000000:  01   02"}, {0x10000000, "    地址  文件1 文件2", "00000000:  01   02"},
  };
  for (const auto& c : cases) {
    // The larger image holds one byte at its top address; the other one byte at 0.
    auto large = HexImage(
        HexText({test::LinearAddressRecord(static_cast<std::uint16_t>(c.maxAddr >> 16)),
                 DataRecord(static_cast<std::uint16_t>(c.maxAddr), {9}), test::LinearAddressRecord(0), DataRecord(0, {2})}));
    const Lines lines = Compare(BinImage({1}), large);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], c.header);
    EXPECT_EQ(lines[1], c.line);
    // GBK byte counts: w + 13 for the header, w + 10 for a difference line.
    const std::size_t width = c.line.find(':');
    EXPECT_EQ(platform::Utf8ToGbk(lines[0]).size(), width + 13);
    EXPECT_EQ(platform::Utf8ToGbk(lines[1]).size(), width + 10);
  }
}

TEST(ImageComparisonTest, LinesByIndexMatchTheLinesInOrder) {
  // Runs, single differences and every kind of line, across block boundaries.
  std::vector<std::uint8_t> bytes(300, 0x11);
  std::string text;
  for (std::uint16_t a = 0; a < 300; a += 7) text += DataRecord(a, {static_cast<std::uint8_t>(a % 3 == 0 ? 0x11 : a)}) + "\r\n";
  for (std::uint16_t a = 130; a < 200; ++a) bytes[a] = static_cast<std::uint8_t>(a);
  const auto hex = HexImage(text);
  const auto bin = BinImage(bytes);
  for (const CompareMode mode : kModes) {
    const DifferenceReport report = CompareImages(bin, hex, mode);
    Lines inOrder;
    report.ForEachBodyLine([&inOrder](std::string_view line) { inOrder.emplace_back(line); });
    ASSERT_EQ(inOrder.size(), report.BodyLineCount());
    EXPECT_EQ(report.DifferenceCount() + 1, inOrder.size());
    for (std::size_t i = 0; i < inOrder.size(); ++i) ASSERT_EQ(report.BodyLine(i), inOrder[i]) << i;
    // Past the end is a failure, never bytes read from beyond the list.
    EXPECT_THROW(report.BodyLine(inOrder.size()), std::out_of_range);
    EXPECT_THROW(report.At(report.DifferenceCount()), std::out_of_range);
  }
  // A report that keeps no lines has none to give by index.
  const DifferenceReport ranges = CompareImages(bin, hex, CompareMode::kUsedOnly, ReportDetail::kRanges);
  EXPECT_THROW(ranges.At(0), std::out_of_range);
}

TEST(ImageComparisonTest, DifferencesEverywhere) {
  std::vector<std::uint8_t> a(1000);
  std::vector<std::uint8_t> b(1000);
  for (std::size_t i = 0; i < a.size(); ++i) {
    a[i] = static_cast<std::uint8_t>(i);
    b[i] = static_cast<std::uint8_t>(i + (i % 5 == 0 ? 0 : 1));
  }
  const auto image1 = BinImage(a);
  const auto image2 = BinImage(b);
  const DifferenceReport report = CompareImages(image1, image2, CompareMode::kUsedOnly);
  EXPECT_EQ(report.DifferenceCount(), 800u);
  EXPECT_EQ(report.BodyLine(1), "0001:  01   02");
  EXPECT_EQ(report.BodyLine(800), "03E7:  E7   E8");
  EXPECT_FALSE(report.RangesDiffer());
  EXPECT_TRUE(report.FoundDifferences());
}

// An image without bytes shows the range its address fields hold, which must not pass for
// the range of an image that covers the whole address space.
TEST(ImageComparisonTest, AnEmptyImageNeverHasTheRangeOfOneWithBytes) {
  const auto empty = BinImage({});
  const auto spread = HexImage(HexText({DataRecord(0, {1}), test::LinearAddressRecord(0xFFFF), DataRecord(0xFFFF, {2})}));
  const DifferenceReport report = CompareImages(empty, spread, CompareMode::kUsedOnly);
  EXPECT_TRUE(report.RangesDiffer());
  EXPECT_TRUE(report.FoundDifferences());
  EXPECT_EQ(report.RangeLines(),
            (Lines{"文件长度或地址空间不同", "文件1地址空间：00000000---FFFFFFFF", "文件2地址空间：00000000---FFFFFFFF"}));
  // Empty images show what their fields hold, and agree when those agree.
  EXPECT_EQ(Compare(BinImage({}, 0x100), HexImage(HexText({test::kEndRecord}))),
            (Lines{"文件长度或地址空间不同", "文件1地址空间：0100---00FF", "文件2地址空间：FFFFFFFF---0000"}));
  EXPECT_EQ(Compare(BinImage({}, 0x100), BinImage({}, 0x100)), Lines{});
}

TEST(ImageComparisonTest, AFileCutShortDuringTheComparisonIsAReadError) {
  if (!test::kFilesAreMapped) GTEST_SKIP() << test::kFilesAreRead;
  test::TempDir dir;
  const std::string name = dir.Write("a.bin", std::string(100000, 'x'));
  const image::FirmwareImage mapped = test::MappedBinImage(name);
  const image::FirmwareImage other = BinImage(std::vector<std::uint8_t>(100000, 'y'));
  ASSERT_EQ(::truncate(name.c_str(), 0), 0);
  try {
    CompareImages(mapped, other, CompareMode::kUsedOnly);
    FAIL() << "no error";
  } catch (const platform::PlatformError& error) {
    EXPECT_STREQ(error.what(), "Stream read error");
  }
}

// A common range long enough for a second core to compare its second half: every
// difference is listed once and in order, wherever it lies against the halves and blocks,
// also where ignored ranges cut the range into many pieces (each second 64 KiB ignored).
TEST(ImageComparisonTest, ALongStretchListsEveryDifferenceOnceAndInOrder) {
  constexpr std::size_t kSize = (std::size_t{16} << 20) + 4099;
  constexpr std::size_t kHalf = kSize / 2 / 4096 * 4096;
  const std::vector<std::vector<std::size_t>> cases = {
      {},
      {0},
      {kSize - 1},
      {kHalf - 1, kHalf},
      {kHalf + (std::size_t{3} << 20) + 7},
      {5, kHalf + 1, kHalf + (std::size_t{1} << 20), kSize - 2},
  };
  const std::vector<std::uint8_t> bytes1(kSize, 0x5A);
  const image::FirmwareImage image1 = BinImage(bytes1, 0x100);
  for (const std::vector<std::size_t>& differing : cases) {
    std::vector<std::uint8_t> bytes2 = bytes1;
    for (const std::size_t offset : differing) bytes2[offset] = 0xA5;
    const image::FirmwareImage image2 = BinImage(bytes2, 0x100);
    const DifferenceReport report = CompareImages(image1, image2, CompareMode::kUsedOnly);
    std::vector<std::size_t> listed;
    report.ForEachListedDifference([&listed](const Difference& d) { listed.push_back(d.address - 0x100); });
    EXPECT_EQ(listed, differing);
    EXPECT_EQ(StreamedLines(image1, image2, CompareMode::kUsedOnly), StoredLines(image1, image2, CompareMode::kUsedOnly));

    std::vector<image::AddressRange> everySecond;
    for (std::uint32_t start = 0x100 + 0x10000; start < 0x100 + kSize; start += 0x20000) {
      everySecond.push_back({start, start + 0xFFFF});
    }
    const image::AddressSet ignored(everySecond);
    const DifferenceReport withIgnored = CompareImages(image1, image2, CompareMode::kUsedOnly, ReportDetail::kLines, ignored);
    std::vector<std::size_t> outside;
    for (const std::size_t offset : differing) {
      if (!ignored.Contains(static_cast<std::uint32_t>(0x100 + offset))) outside.push_back(offset);
    }
    listed.clear();
    withIgnored.ForEachListedDifference([&listed](const Difference& d) { listed.push_back(d.address - 0x100); });
    EXPECT_EQ(listed, outside);
    EXPECT_EQ(withIgnored.Ignored().differing, differing.size() - outside.size());
    EXPECT_EQ(StreamedLines(image1, image2, CompareMode::kUsedOnly, ignored),
              StoredLines(image1, image2, CompareMode::kUsedOnly, ignored));
  }
}

// Every pairing and mode against a plain address-by-address reading of the rules, with
// differences and unused bytes at the edges of the stretches the walk skips whole.
TEST(ImageComparisonTest, TheWalkFindsEveryLineWhereverItLies) {
  constexpr std::size_t kSize = 2 * 4096 + 13;
  std::vector<std::uint8_t> bytes1(kSize);
  std::vector<std::uint8_t> used1(kSize, 1);
  for (std::size_t a = 0; a < kSize; ++a) bytes1[a] = static_cast<std::uint8_t>(a * 7 + 3);
  std::vector<std::uint8_t> bytes2 = bytes1;
  std::vector<std::uint8_t> used2 = used1;
  for (const std::size_t a : {0, 1, 7, 8, 9, 62, 63, 64, 4095, 4096, 4097, 8191, 8192, 8203}) bytes2[a] ^= 0x5A;
  for (const std::size_t a : {2, 8, 64, 4000, 4096, 8200, 8202}) used1[a] = 0;
  for (const std::size_t a : {3, 9, 63, 4095, 8199, 8202}) used2[a] = 0;
  // A HEX image of the bytes where `used` is set, the given fill standing for the others.
  const auto hex = [](const std::vector<std::uint8_t>& bytes, const std::vector<std::uint8_t>& used, std::uint8_t fill) {
    image::ImageBuilder builder;
    for (std::size_t a = 0; a < bytes.size(); ++a) {
      if (used[a] != 0) builder.Define(static_cast<std::uint32_t>(a), {&bytes[a], 1});
    }
    return std::move(builder).Build(image::FileFormat::kHex, fill);
  };
  constexpr std::uint8_t kFill1 = 0x03;  // equal to bytes1 at 0, so some undefined addresses agree
  constexpr std::uint8_t kFill2 = 0x5A;
  const image::FirmwareImage bin1 = BinImage(bytes1);
  const image::FirmwareImage bin2 = BinImage(bytes2);
  const image::FirmwareImage hex1 = hex(bytes1, used1, kFill1);
  const image::FirmwareImage hex2 = hex(bytes2, used2, kFill2);

  for (const CompareMode mode : kModes) {
    for (const bool hexFile1 : {false, true}) {
      for (const bool hexFile2 : {false, true}) {
        Lines expected = {HeaderLine(4)};
        for (std::size_t a = 0; a < kSize; ++a) {
          const bool in1 = !hexFile1 || used1[a] != 0;
          const bool in2 = !hexFile2 || used2[a] != 0;
          const std::uint8_t byte1 = in1 ? bytes1[a] : kFill1;
          const std::uint8_t byte2 = in2 ? bytes2[a] : kFill2;
          std::optional<DifferenceKind> kind;
          if ((in1 && in2) || (hexFile1 != hexFile2 && mode == CompareMode::kFilledSpace)) {
            if (byte1 != byte2) kind = DifferenceKind::kBothBytes;
          } else if (hexFile1 && hexFile2) {
            if (in1 || in2) kind = in1 ? DifferenceKind::kFile2Empty : DifferenceKind::kFile1Empty;
          } else if (mode == CompareMode::kWholeSpace) {
            kind = in1 ? DifferenceKind::kFile2Empty : DifferenceKind::kFile1Empty;
          }
          if (!kind) continue;
          char line[kDifferenceLineRoom];
          expected.emplace_back(line, DifferenceLineLayout(4).Put(line, static_cast<std::uint32_t>(a), *kind, byte1, byte2));
        }
        const image::FirmwareImage& image1 = hexFile1 ? hex1 : bin1;
        const image::FirmwareImage& image2 = hexFile2 ? hex2 : bin2;
        EXPECT_EQ(Compare(image1, image2, mode), expected) << static_cast<int>(mode) << hexFile1 << hexFile2;
        // Written as found, the report reads the same, over the common range and over the
        // union, with addresses ignored at the edges of stretches.
        const image::AddressSet ignored({{8, 9}, {4090, 4100}, {8200, 8200}});
        for (const CompareSpan& span : {CompareSpan{}, CompareSpan{true, true, false}, CompareSpan{true, false, true}}) {
          EXPECT_EQ(StreamedLines(image1, image2, mode, ignored, span), StoredLines(image1, image2, mode, ignored, span))
              << static_cast<int>(mode) << hexFile1 << hexFile2 << span.overUnion << span.fill1Given;
        }
      }
    }
  }
}

// More lines in the second half of a long range than a second core keeps as text: the rest
// waits in a report, and every line comes once and in order, also where an ignored range
// and one-sided addresses lie after the point where the second core stopped keeping text.
TEST(ImageComparisonTest, LinesBeyondWhatASecondCoreKeepsAsTextComeOnceAndInOrder) {
  constexpr std::uint32_t kSize = 10 << 20;
  std::vector<std::uint8_t> bytes1(kSize, 0x11);
  std::vector<std::uint8_t> bytes2 = bytes1;
  bytes2[7] = 0x22;
  for (std::uint32_t a = kSize / 2 + 3; a < kSize / 2 + (3u << 19); ++a) bytes2[a] = 0x33;
  bytes2[kSize - 1] = 0x44;
  // File 2 as HEX that leaves a stretch near the end undefined: lines of one kind there.
  image::ImageBuilder builder;
  builder.Define(0, {bytes2.data(), kSize - 4096});
  builder.Define(kSize - 1024, {bytes2.data() + kSize - 1024, 1024});
  const image::FirmwareImage image1 = BinImage(bytes1);
  const image::FirmwareImage image2 = std::move(builder).Build(image::FileFormat::kHex, 0xFF);
  const image::AddressSet ignored({{kSize / 2 + (1u << 20) + 5, kSize / 2 + (1u << 20) + 99}});
  const std::string streamed = StreamedLines(image1, image2, CompareMode::kWholeSpace, ignored);
  const std::string stored = StoredLines(image1, image2, CompareMode::kWholeSpace, ignored);
  // Millions of lines: where they part, not the whole texts.
  const auto parted = std::mismatch(streamed.begin(), streamed.end(), stored.begin(), stored.end());
  EXPECT_TRUE(parted.first == streamed.end() && parted.second == stored.end())
      << "streamed: " << std::string(parted.first, streamed.end()).substr(0, 80)
      << "\nstored: " << std::string(parted.second, stored.end()).substr(0, 80);
  // The header, the lines, and the line that tells what was ignored.
  EXPECT_EQ(std::count(streamed.begin(), streamed.end(), '\n'), 1 + (1 + (3 << 19) - 3 - 95 + 3072 + 1) + 1);
}

}  // namespace
}  // namespace duomira::compare
