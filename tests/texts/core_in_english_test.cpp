#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compare/aligned_rows.h"
#include "compare/csv_report.h"
#include "compare/image_comparison.h"
#include "compare/lines_report.h"
#include "compare/ranges_report.h"
#include "compare/summary_report.h"
#include "image/block_messages.h"
#include "image/image_checksums.h"
#include "image/image_facts.h"
#include "image/image_loader.h"
#include "image/image_text.h"
#include "platform/memory_text_sink.h"
#include "support/chinese_text.h"
#include "support/hex_records.h"
#include "support/images.h"
#include "support/temp_dir.h"

namespace duomira::texts {
namespace {

using test::BinImage;
using test::DataRecord;
using test::HexImage;
using test::HexText;

// The language for one test, Chinese again after it, as every other test expects.
class InEnglish : public ::testing::Test {
 protected:
  InEnglish() { SetLanguage(Language::kEnglish); }
  ~InEnglish() override { SetLanguage(Language::kChinese); }
};

class RecordingSink : public platform::MessageSink {
 public:
  void ShowMessage(const std::string& text, const std::string&) override { messages.push_back(text); }
  std::vector<std::string> messages;
};

// HEX file 1 (fill FF): 01 02 03 at 0000, 06 at 0005; BIN file 2: 01 02 00 FF 00 06, then 00 up
// to 000F. They share 0000 to 0005.
compare::Comparison WorkedExample(compare::CompareMode mode) {
  const std::string hex = HexText({DataRecord(0x0000, {1, 2, 3}), DataRecord(0x0005, {6})});
  const std::vector<std::uint8_t> bin = {1, 2, 0, 0xFF, 0, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  image::FirmwareImage image1 = HexImage(hex);
  image::FirmwareImage image2 = BinImage(bin);
  // The report reads its lines' bytes from the images it is handed with.
  compare::DifferenceReport report = compare::CompareImages(image1, image2, mode);
  return {{std::string(image::kFile1Label), "v1.hex"},
          {std::string(image::kFile2Label), "v2.bin"},
          mode,
          std::move(image1),
          std::move(image2),
          std::move(report)};
}

std::string Written(const std::function<void(platform::TextSink&)>& write) {
  platform::MemoryTextSink out;
  write(out);
  return std::string(out.Text());
}

TEST_F(InEnglish, TheMessagesOfALoad) {
  EXPECT_EQ(image::FileMissingMessage(image::kFile2Label), "File 2 does not exist!");
  EXPECT_EQ(image::BadFillMessage(image::kFile1Label), "File 1: bad fill value, it must be 00 to FF");
  EXPECT_EQ(image::UnreadableFileMessage(image::kFile1Label), "Error opening File 1!");
  EXPECT_EQ(image::BadBaseMessage(image::kFile2Label), "File 2: bad base address, it must be 0 to FFFFFFFF");
  EXPECT_EQ(image::BaseLeavesNoRoomMessage(image::kFile1Label, 0xFFFFFFF0, 32),
            "File 1: bad base address, a file of 32 bytes does not fit from FFFFFFF0 on (the highest address is FFFFFFFF)");
  EXPECT_EQ(image::BaseAboveImageMessage(image::kFile1Label, 0x08000001, 0x08000000),
            "File 1: bad base address, 08000001 is above the lowest address 08000000");

  test::TempDir dir;
  RecordingSink sink;
  EXPECT_FALSE(image::LoadImageFile({std::string(image::kFile1Label), dir.File("missing.hex")}, sink));
  EXPECT_EQ(sink.messages, std::vector<std::string>{"File 1 does not exist!"});
}

TEST_F(InEnglish, TheReportsKeepTheirColumns) {
  const compare::Comparison whole = WorkedExample(compare::CompareMode::kWholeSpace);
  EXPECT_EQ(Written([&](platform::TextSink& out) { compare::WriteLinesReport(whole.report, out); }),
            "Addr  File1 File2\n"
            "0002:  03   00\n"
            "0003:  --   FF\n"
            "0004:  --   00\n"
            "The file lengths or address ranges differ\n"
            "File 1 address range: 0000---0005\n"
            "File 2 address range: 0000---000F\n");
  EXPECT_EQ(whole.report.BodyLine(2), "0003:  --   FF");
  EXPECT_EQ(Written([&](platform::TextSink& out) { compare::WriteLinesReport(whole.report, out, 1); }).substr(33, 32),
            "(differing lines not listed: 2)\n");
  // Beyond the common range, 0006 to 000F only file 2 defines.
  const std::string ranges =
      "0002---0004  3  changed,only file 2\n"
      "0006---000F  10  only file 2\n"
      "Differing bytes 13, ranges 2: changed 1, only file 1 0, only file 2 12\n";
  EXPECT_EQ(Written([&](platform::TextSink& out) { compare::WriteRangesReport(whole.report, out); }).substr(0, ranges.size()),
            ranges);

  const compare::Comparison same = WorkedExample(compare::CompareMode::kUsedOnly);
  const compare::DifferenceReport equal = compare::CompareImages(same.image1, same.image1, compare::CompareMode::kUsedOnly);
  EXPECT_EQ(equal.BodyLine(0), "No differences!");
}

TEST_F(InEnglish, TheSummaryAndTheFoldedRow) {
  const compare::Comparison filled = WorkedExample(compare::CompareMode::kFilledSpace);
  const std::string summary = Written([&](platform::TextSink& out) { compare::WriteSummaryReport(filled, out); });
  EXPECT_EQ(summary.substr(0, summary.find("File 1 CRC32")),
            "Differing bytes: 12\nchanged: 2\nonly file 1: 0\nonly file 2: 10\nDiffering ranges: 3\n"
            "First difference: 00000002\nLast difference: 0000000F\nSame address ranges: no\n"
            "File 1: v1.hex\nFile 1 Format: HEX\nFile 1 Bytes: 4\nFile 1 Runs: 2\nFile 1 Address range: 00000000---00000005\n");
  EXPECT_EQ(Written([&](platform::TextSink& out) { image::WriteImageFacts("", "v2.bin", filled.image2, out); }).substr(0, 85),
            "File: v2.bin\nFormat: BIN\nBytes: 16\nRuns: 1\nAddress range: 00000000---0000000F\nCRC32: ");
  EXPECT_EQ(compare::SummaryLine(filled), "Differing bytes 12 / ranges 3 · File 1 CRC32 " +
                                              image::Crc32Text(image::ImageCrc32(filled.image1)) + " · File 2 CRC32 " +
                                              image::Crc32Text(image::ImageCrc32(filled.image2)));
  EXPECT_FALSE(test::HasChinese(summary));

  const compare::AlignedRows rows(HexImage(HexText({DataRecord(0, {1}), DataRecord(0x100, {2})})), BinImage({}));
  EXPECT_EQ(compare::FoldedRowText(rows.RowAt(1)), "undefined 00000010–000000FF (240 bytes)");
  EXPECT_EQ(image::SizeText(0x10000), "64 KiB");
}

// The machine-readable forms do not follow the language: the CSV holds records only, the
// note on what was left out being the caller's to tell.
TEST_F(InEnglish, CsvIsTheSameInEither) {
  const compare::Comparison whole = WorkedExample(compare::CompareMode::kWholeSpace);
  EXPECT_EQ(Written([&](platform::TextSink& out) { compare::WriteCsvReport(whole.report, out, 1); }),
            "address,file1,file2,kind\r\n0x00000002,03,00,both\r\n");
}

// Chinese, the language the program starts in, is as it always was.
TEST(CoreInChineseTest, TheTextsAreAsTheyWere) {
  ASSERT_EQ(CurrentLanguage(), Language::kChinese);
  EXPECT_EQ(image::FileMissingMessage(image::kFile1Label), "文件1不存在！");
  EXPECT_EQ(image::UnreadableFileMessage(image::kFile2Label), "打开文件2出错!");
  const compare::Comparison whole = WorkedExample(compare::CompareMode::kWholeSpace);
  EXPECT_EQ(whole.report.BodyLine(0), "地址  文件1 文件2");
  EXPECT_EQ(whole.report.BodyLine(2), "0003:  空   FF");
  EXPECT_EQ(whole.report.RangeLines(),
            (std::vector<std::string>{"文件长度或地址空间不同", "文件1地址空间：0000---0005", "文件2地址空间：0000---000F"}));
}

}  // namespace
}  // namespace duomira::texts
