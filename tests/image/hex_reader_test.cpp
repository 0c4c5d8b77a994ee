#include "image/hex_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/platform_error.h"
#include "support/hex_records.h"
#include "support/images.h"
#include "support/split_read.h"
#include "support/temp_dir.h"

namespace duomira::image {
namespace {

using namespace std::string_literals;
using test::DataRecord;
using test::HexText;
using test::kEndRecord;
using test::LinearAddressRecord;
using test::SegmentAddressRecord;
using test::Sequence;

using test::Defined;
using test::RunsOf;

ReadResult ReadHex(const TextSource& text, FirmwareImage& image, std::size_t twoHalvesFrom) {
  return ReadHexText(text, image, 0, twoHalvesFrom);
}

struct ResultCase {
  const char* name;
  std::string text;
  bool accepted;
};

class HexTextResultTest : public ::testing::TestWithParam<ResultCase> {};

TEST_P(HexTextResultTest, AcceptsOrFails) {
  FirmwareImage image(FileFormat::kBin);
  EXPECT_EQ(static_cast<bool>(ReadHexText(GetParam().text, image, 0xFF)), GetParam().accepted);
  EXPECT_EQ(image.format(), FileFormat::kHex);
}

const std::string kRecord = DataRecord(0x0000, {0x01, 0x02, 0x03});  // ":03000000010203F7"

INSTANTIATE_TEST_SUITE_P(Cases, HexTextResultTest,
                         ::testing::Values(ResultCase{"EndRecordOnly", ":00000001FF\r\n", true},
                                           // Any record with byte count 0 ends the file, whatever its type and checksum.
                                           ResultCase{"CountZeroWrongChecksum", kRecord + "\r\n:00000001AA\r\n", true},
                                           ResultCase{"CountZeroDataType", ":0000000000\r\n", true},
                                           ResultCase{"AnythingAfterTheEnd", HexText({kEndRecord, "", "garbage", ":zz"}), true},
                                           ResultCase{"NoEndRecord", kRecord + "\r\n", true}, ResultCase{"EmptyText", "", false},
                                           ResultCase{"EndAfterNul", kRecord + "\r\n\0"s + kEndRecord + "\r\n:zz\r\n", false},
                                           ResultCase{"NulAfterTheEnd", kRecord + "\r\n" + kEndRecord + "\r\n\0:zz"s, true},
                                           ResultCase{"PairsAfterTheChecksum", HexText({kRecord + "0A0B", kEndRecord}), true},
                                           ResultCase{"LfOnly", kRecord + "\n" + kEndRecord + "\n", true},
                                           ResultCase{"CrOnly", kRecord + "\r" + kEndRecord, true},
                                           ResultCase{
                                               "OtherTypesSkipped",
                                               HexText({test::HexRecord(0x01, 0, {0x00}), test::HexRecord(0x03, 0, {1, 2, 3, 4}),
                                                        test::HexRecord(0x05, 0, {1, 2, 3, 4}), test::HexRecord(0x42, 0, {7}),
                                                        kRecord, kEndRecord}),
                                               true},
                                           ResultCase{"LowerCaseDigits", HexText({":03000000010203f7", kEndRecord}), false},
                                           ResultCase{"ByteOrderMark", "\xEF\xBB\xBF" + HexText({kRecord, kEndRecord}), false},
                                           ResultCase{"BlankLineBeforeEnd", HexText({kRecord, "", kEndRecord}), false},
                                           ResultCase{"TrailingBlank", HexText({kRecord + " ", kEndRecord}), false},
                                           ResultCase{"TrailingTabOnEnd", HexText({kRecord, kEndRecord + "\t"}), false},
                                           ResultCase{"LeadingBlank", HexText({" " + kRecord, kEndRecord}), false},
                                           ResultCase{"LfCrLineEnds", kRecord + "\n\r" + kEndRecord + "\n\r", false},
                                           ResultCase{"OddDigitCount", HexText({kRecord + "0", kEndRecord}), false},
                                           ResultCase{"BadChecksum", HexText({":03000000010203F8", kEndRecord}), false},
                                           ResultCase{"BadPairAfterChecksum", HexText({kRecord + "0G", kEndRecord}), false},
                                           ResultCase{"ColonOnly", HexText({":", kEndRecord}), false},
                                           ResultCase{"CountZeroButShort", HexText({":00", kEndRecord}), false},
                                           ResultCase{"CutShort", HexText({":0300000001", kEndRecord}), false},
                                           ResultCase{"CutBeforeChecksum", HexText({":03000000010203", kEndRecord}), false},
                                           ResultCase{"HighByte",
                                                      HexText({":0300000001\xB0"
                                                               "203F7",
                                                               kEndRecord}),
                                                      false},
                                           ResultCase{"NoColon", HexText({"03000000010203F7", kEndRecord}), false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Every rejected line says where and why; the fast and the line-by-line path agree.
TEST(HexReaderTest, FailuresSayWhereAndWhy) {
  const struct {
    const char* name;
    std::string text;
    LoadFailure failure;
  } cases[] = {
      {"BadChecksum", HexText({kRecord, ":03000000010203F8"}), {2, "checksum is F8, the record needs F7"}},
      // Records whose bytes would continue the one before are read by the same rules.
      {"BadChecksumAfterTheRecordBefore", HexText({kRecord, ":03000300040506EA"}), {2, "checksum is EA, the record needs EB"}},
      {"LowerCaseAfterTheRecordBefore",
       HexText({kRecord, ":03000300040506eb"}),
       {2, "character 16 is 'e', not an upper-case hexadecimal digit"}},
      {"BlankFirstLine", "\r\n" + kRecord, {1, "the line is empty"}},
      {"LowerCaseDigits", HexText({":03000000010203f7"}), {1, "character 16 is 'f', not an upper-case hexadecimal digit"}},
      {"TrailingBlank", HexText({kRecord, kRecord + " "}), {2, "character 18 is ' ', not an upper-case hexadecimal digit"}},
      {"HighByte",
       HexText({":0300000001\xB0"
                "203F7"}),
       {1, "character 12 is byte 0xB0, not an upper-case hexadecimal digit"}},
      {"NoColon", HexText({"03000000010203F7"}), {1, "the line starts with '0', not with ':'"}},
      {"OddDigitCount", HexText({kRecord + "0"}), {1, "the line holds an odd number of digits (17)"}},
      {"ColonOnly", HexText({":"}), {1, "the record holds 0 bytes, fewer than the 5 of count, address, type and checksum"}},
      {"CutShort", HexText({":0300000001"}), {1, "the line holds 5 bytes, the count of 3 data bytes asks for 8"}},
      {"CutBeforeChecksum", HexText({":03000000010203"}), {1, "the line holds 7 bytes, the count of 3 data bytes asks for 8"}},
      {"LfCrLineEnds", kRecord + "\n\r" + kEndRecord, {2, "the line is empty"}},
      // A text without records is no Intel HEX file, a binary file named .hex for one.
      {"Empty", "", {std::nullopt, "no records"}},
      {"NulFirst", "\0"s + HexText({kRecord, kEndRecord}), {std::nullopt, "no records"}},
      // Whatever lay beyond a NUL byte is lost, so a NUL before the end record fails.
      {"NulBeforeTheEndRecord",
       HexText({kRecord}) + "\0"s + HexText({kEndRecord}),
       {2, "a NUL byte at offset 19 (0x13) ends the text before an end record"}},
      {"NulRightAfterTheLastRecord",
       kRecord + "\0"s + HexText({kEndRecord}),
       {1, "a NUL byte at offset 17 (0x11) ends the text before an end record"}},
  };
  for (const auto& c : cases) {
    FirmwareImage image;
    EXPECT_EQ(ReadHexText(c.text, image, 0).failure(), c.failure) << c.name;
  }
}

// A text read all the same may not be what its maker meant; each doubt says where and why.
TEST(HexReaderTest, WarningsSayWhereAndWhy) {
  const LoadWarning noEnd{std::nullopt, "no end record; the file may be cut short"};
  const struct {
    const char* name;
    std::string text;
    std::vector<LoadWarning> warnings;
    std::map<std::uint32_t, std::uint8_t> defined;
  } cases[] = {
      {"Sound", HexText({kRecord, kEndRecord}), {}, {{0, 1}, {1, 2}, {2, 3}}},
      {"CutShortAtALineBreak", HexText({kRecord}), {noEnd}, {{0, 1}, {1, 2}, {2, 3}}},
      {"CutShortWithoutABreak", kRecord, {noEnd}, {{0, 1}, {1, 2}, {2, 3}}},
      // A record of count 0 in mid-file ends it, and what follows is lost.
      {"RecordsAfterACountOfZero",
       HexText({DataRecord(0x10, {9}), ":0000000000", "", kRecord, "  ", "garbage", kEndRecord}),
       {{2, "this record of count 0 ends the file; 3 non-empty lines after it are not read"}},
       {{0x10, 9}}},
      {"BlankLinesAfterTheEnd", HexText({kRecord, kEndRecord, "", " \t"}), {}, {{0, 1}, {1, 2}, {2, 3}}},
      // An address record of another shape is ignored: the data stays below 0x08000000.
      {"LinearAddressOfFourBytes",
       HexText({test::HexRecord(0x04, 0, {0x08, 0x00, 0, 0}), DataRecord(0x10, {7}), kEndRecord}),
       {{1,
         "this extended linear address record is ignored: it must hold 2 bytes at offset 0000, it holds 4 bytes at offset "
         "0000"}},
       {{0x10, 7}}},
      {"SegmentAddressWithAnOffset",
       HexText({kRecord, test::HexRecord(0x02, 0x0010, {0x10, 0}), DataRecord(0x10, {7}), kEndRecord}),
       {{2,
         "this extended segment address record is ignored: it must hold 2 bytes at offset 0000, it holds 2 bytes at offset "
         "0010"}},
       {{0, 1}, {1, 2}, {2, 3}, {0x10, 7}}},
      // Records that define a byte again with another value: one warning for all of them.
      {"LaterRecordsChangeBytes",
       HexText({DataRecord(0, {1, 2, 3, 4}), DataRecord(2, {3, 9}), DataRecord(0x20, {5}), LinearAddressRecord(1),
                DataRecord(0, {6}), LinearAddressRecord(0), DataRecord(0, {8}), DataRecord(0x20, {7}), DataRecord(0x21, {7}),
                kEndRecord}),
       {{std::nullopt,
         "later records give 3 bytes other values than earlier ones did, in 3 ranges: 00000000, 00000003, 00000020"}},
       {{0, 8}, {1, 2}, {2, 3}, {3, 9}, {0x20, 7}, {0x21, 7}, {0x10000, 6}}},
      {"LaterRecordsRepeatBytes", HexText({kRecord, DataRecord(1, {2, 3}), kEndRecord}), {}, {{0, 1}, {1, 2}, {2, 3}}},
  };
  for (const auto& c : cases) {
    FirmwareImage image;
    const ReadResult read = ReadHexText(c.text, image, 0);
    ASSERT_TRUE(read) << c.name;
    EXPECT_EQ(read.warnings(), c.warnings) << c.name;
    EXPECT_EQ(Defined(image), c.defined) << c.name;
  }
}

// Many ranges of changed bytes are counted, and only the first few listed.
TEST(HexReaderTest, AWarningOfChangedBytesListsTheFirstRanges) {
  std::vector<std::string> lines;
  for (std::uint16_t k = 0; k < 12; ++k) lines.push_back(DataRecord(static_cast<std::uint16_t>(k * 16), {1, 1, 1, 1}));
  for (std::uint16_t k = 0; k < 12; ++k) lines.push_back(DataRecord(static_cast<std::uint16_t>(k * 16 + 1), {2, 2}));
  lines.push_back(kEndRecord);
  FirmwareImage image;
  const ReadResult read = ReadHexText(HexText(lines), image, 0);
  ASSERT_EQ(read.warnings().size(), 1u);
  EXPECT_EQ(read.warnings()[0].reason,
            "later records give 24 bytes other values than earlier ones did, in 12 ranges: 00000001-00000002, "
            "00000011-00000012, 00000021-00000022, 00000031-00000032, 00000041-00000042, 00000051-00000052, "
            "00000061-00000062, 00000071-00000072 and 4 more");
}

TEST(HexReaderTest, EndRecordOnlyLeavesTheImageEmpty) {
  FirmwareImage image;
  const ReadResult read = ReadHexText(HexText({kEndRecord}), image, 0xFF);
  ASSERT_TRUE(read);
  EXPECT_TRUE(read.warnings().empty());
  EXPECT_TRUE(image.empty());
  EXPECT_EQ(image.range(), std::nullopt);
  EXPECT_EQ(image.fill(), 0xFF);
}

TEST(HexReaderTest, ARecordDefinesOnlyItsOwnBytes) {
  FirmwareImage image;
  ASSERT_TRUE(ReadHexText(HexText({DataRecord(0x0100, Sequence(0x40, 16)), kEndRecord}), image, 0xFF));
  EXPECT_EQ(RunsOf(image), (test::Runs{{0x100, Sequence(0x40, 16)}}));
  EXPECT_EQ(image.range(), (AddressRange{0x100, 0x10F}));
  EXPECT_EQ(image.DefinedByteCount(), 16u);
}

TEST(HexReaderTest, RecordsInAnyOrderLaterOnesWin) {
  FirmwareImage image;
  ASSERT_TRUE(ReadHexText(HexText({DataRecord(0x0010, Sequence(0x10, 16)), DataRecord(0x0000, Sequence(0x00, 16)),
                                   DataRecord(0x0008, {0xAA, 0xBB}), kEndRecord}),
                          image, 0x55));
  std::vector<std::uint8_t> expected = Sequence(0x00, 32);
  expected[8] = 0xAA;
  expected[9] = 0xBB;
  EXPECT_EQ(RunsOf(image), (test::Runs{{0, expected}}));
  EXPECT_EQ(image.range(), (AddressRange{0, 0x1F}));
}

TEST(HexReaderTest, AddressRecordsPlaceTheData) {
  struct Case {
    const char* name;
    std::string text;
    std::map<std::uint32_t, std::uint8_t> defined;
  };
  const Case cases[] = {
      {"LinearAcross64KiB", HexText({DataRecord(0xFFFE, {1, 2, 3, 4})}), {{0xFFFE, 1}, {0xFFFF, 2}, {0x10000, 3}, {0x10001, 4}}},
      {"Linear", HexText({LinearAddressRecord(0x0001), DataRecord(0x0010, {7})}), {{0x10010, 7}}},
      {"Segment", HexText({SegmentAddressRecord(0x1000), DataRecord(0x0010, {7})}), {{0x10010, 7}}},
      {"SegmentNotMultipleOf4K", HexText({SegmentAddressRecord(0x0123), DataRecord(0x0004, {7})}), {{0x1234, 7}}},
      // A segment's offsets wrap: bytes past FFFF go to the start of the segment.
      {"SegmentOffsetWraps",
       HexText({SegmentAddressRecord(0x1000), DataRecord(0xFFFE, {1, 2, 3, 4})}),
       {{0x10000, 3}, {0x10001, 4}, {0x1FFFE, 1}, {0x1FFFF, 2}}},
      {"SegmentOffsetWrapsAfterTheRecordBefore",
       HexText({SegmentAddressRecord(0x1000), DataRecord(0xFFFC, {1, 2}), DataRecord(0xFFFE, {3, 4, 5, 6})}),
       {{0x10000, 5}, {0x10001, 6}, {0x1FFFC, 1}, {0x1FFFD, 2}, {0x1FFFE, 3}, {0x1FFFF, 4}}},
      {"LinearAfterSegmentRunsOn",
       HexText({SegmentAddressRecord(0x1000), LinearAddressRecord(0x0001), DataRecord(0xFFFF, {1, 2})}),
       {{0x1FFFF, 1}, {0x20000, 2}}},
      {"LastOfTheTwoKindsWins",
       HexText({LinearAddressRecord(0x0002), SegmentAddressRecord(0x0100), DataRecord(0, {1}), LinearAddressRecord(0x0003),
                DataRecord(0, {2})}),
       {{0x1000, 1}, {0x30000, 2}}},
      {"SegmentBackToZero",
       HexText({SegmentAddressRecord(0x2000), DataRecord(0, {1}), SegmentAddressRecord(0), DataRecord(0, {2})}),
       {{0x0, 2}, {0x20000, 1}}},
      // Address records with another count or a non-zero address field are ignored.
      {"LinearWithCountFour", HexText({test::HexRecord(0x04, 0, {0, 1, 0, 0}), DataRecord(0x0010, {7})}), {{0x10, 7}}},
      {"LinearWithAddressField", HexText({test::HexRecord(0x04, 0x0001, {0, 1}), DataRecord(0x0010, {7})}), {{0x10, 7}}},
      {"SegmentWithAddressField", HexText({test::HexRecord(0x02, 0x0001, {0x10, 0}), DataRecord(0x0010, {7})}), {{0x10, 7}}},
      {"TypeThreeAndFiveIgnored",
       HexText({test::HexRecord(0x03, 0, {0x10, 0, 0, 0}), test::HexRecord(0x05, 0, {0, 1, 0, 0}), DataRecord(0x0010, {7})}),
       {{0x10, 7}}},
  };
  for (const Case& c : cases) {
    FirmwareImage image;
    ASSERT_TRUE(ReadHexText(c.text, image, 0)) << c.name;
    EXPECT_EQ(Defined(image), c.defined) << c.name;
    EXPECT_EQ(image.range(), (AddressRange{c.defined.begin()->first, c.defined.rbegin()->first})) << c.name;
  }
}

TEST(HexReaderTest, DataAt0x08000000) {
  FirmwareImage image;
  ASSERT_TRUE(ReadHexText(HexText({LinearAddressRecord(0x0800), DataRecord(0x0000, Sequence(1, 16)), kEndRecord}), image, 0xA5));
  EXPECT_EQ(image.range(), (AddressRange{0x08000000, 0x0800000F}));
  EXPECT_EQ(RunsOf(image), (test::Runs{{0x08000000, Sequence(1, 16)}}));
}

TEST(HexReaderTest, RecordsOfUpTo255DataBytes) {
  FirmwareImage image;
  ASSERT_TRUE(ReadHexText(
      HexText({DataRecord(0x0000, Sequence(0, 255)), DataRecord(0x0100, Sequence(9, 252)) + "00112233", kEndRecord}), image, 0));
  EXPECT_EQ(RunsOf(image), (test::Runs{{0, Sequence(0, 255)}, {0x100, Sequence(9, 252)}}));
  // A count of 255 with too few bytes fails; so does a line of more than 512 digits that
  // does not add up, however long it runs.
  FirmwareImage failed;
  EXPECT_FALSE(ReadHexText(HexText({DataRecord(0, Sequence(0, 255)).substr(0, 300)}), failed, 0));
  EXPECT_FALSE(ReadHexText(":FF" + std::string(2000, 'F') + "\r\n", failed, 0));
}

TEST(HexReaderTest, AFailureKeepsWhatEarlierLinesStored) {
  FirmwareImage image;
  EXPECT_FALSE(ReadHexText(HexText({DataRecord(0x0004, {1, 2}), ":0100000001FF", DataRecord(0x0010, {3})}), image, 0xEE));
  EXPECT_EQ(image.format(), FileFormat::kHex);
  EXPECT_EQ(Defined(image), (std::map<std::uint32_t, std::uint8_t>{{4, 1}, {5, 2}}));
  EXPECT_EQ(image.range(), (AddressRange{4, 5}));
}

// The whole 32-bit space: records at the top, a record that runs past 0xFFFFFFFF goes on at
// 0 as linear addressing wraps, and bytes at both ends cost what they are.
TEST(HexReaderTest, AddressesOverTheWhole32BitSpace) {
  const struct {
    const char* name;
    std::string text;
    test::Runs runs;
  } cases[] = {
      {"At0x80000000", HexText({LinearAddressRecord(0x8000), DataRecord(0x0000, {1})}), {{0x80000000, {1}}}},
      {"EndingAt0xFFFFFFFF",
       HexText({LinearAddressRecord(0xFFFF), DataRecord(0xFFF0, Sequence(0, 16))}),
       {{0xFFFFFFF0, Sequence(0, 16)}}},
      {"WrapsTo0",
       HexText({LinearAddressRecord(0xFFFF), DataRecord(0xFFF0, Sequence(0, 32))}),
       {{0, Sequence(16, 16)}, {0xFFFFFFF0, Sequence(0, 16)}}},
      {"WrapsTo0AfterTheRecordBefore",
       HexText({LinearAddressRecord(0xFFFF), DataRecord(0xFFE0, Sequence(0, 16)), DataRecord(0xFFF0, Sequence(16, 32))}),
       {{0, Sequence(32, 16)}, {0xFFFFFFE0, Sequence(0, 32)}}},
      {"At0AndTheTop",
       HexText({DataRecord(0, {7}), LinearAddressRecord(0xFFFF), DataRecord(0xFF00, Sequence(0, 255))}),
       {{0, {7}}, {0xFFFFFF00, Sequence(0, 255)}}},
      {"Across0x80000000", HexText({LinearAddressRecord(0x7FFF), DataRecord(0xFFFF, {1, 2})}), {{0x7FFFFFFF, {1, 2}}}},
  };
  for (const auto& c : cases) {
    FirmwareImage image;
    ASSERT_TRUE(ReadHexText(c.text, image, 0)) << c.name;
    EXPECT_EQ(RunsOf(image), c.runs) << c.name;
  }
}

// Records that overlap, touch or fill gaps in any order merge into the fewest runs, each
// address keeping the byte of the last record that defined it.
TEST(HexReaderTest, RunsMergeAndLaterRecordsOverwrite) {
  const struct {
    const char* name;
    std::vector<std::string> records;
    test::Runs runs;
  } cases[] = {
      {"Ascending", {DataRecord(0, {1, 2}), DataRecord(2, {3}), DataRecord(5, {6})}, {{0, {1, 2, 3}}, {5, {6}}}},
      {"Descending", {DataRecord(4, {5, 6}), DataRecord(2, {3, 4}), DataRecord(0, {1, 2})}, {{0, {1, 2, 3, 4, 5, 6}}}},
      {"FillsTheGap", {DataRecord(0, {1}), DataRecord(2, {3}), DataRecord(1, {2})}, {{0, {1, 2, 3}}}},
      {"OverwritesInside", {DataRecord(0, {1, 2, 3, 4}), DataRecord(1, {9, 9})}, {{0, {1, 9, 9, 4}}}},
      {"OverwritesAcrossTwoRuns",
       {DataRecord(0, {1, 2}), DataRecord(4, {5, 6}), DataRecord(1, {7, 7, 7, 7})},
       {{0, {1, 7, 7, 7, 7, 6}}}},
      {"TheSameRecordTwice", {DataRecord(8, {1}), DataRecord(8, {2})}, {{8, {2}}}},
      {"EarlierLowerRecordLoses", {DataRecord(0, {1, 1, 1}), DataRecord(4, {2}), DataRecord(0, {3})}, {{0, {3, 1, 1}}, {4, {2}}}},
  };
  for (const auto& c : cases) {
    FirmwareImage image;
    ASSERT_TRUE(ReadHexText(HexText(c.records), image, 0)) << c.name;
    EXPECT_EQ(RunsOf(image), c.runs) << c.name;
  }
}

// Shuffled records read as the same image as ordered ones, and the merge costs one sort,
// so a file of many thousands of shuffled records reads at once.
TEST(HexReaderTest, ShuffledRecordsGiveTheOrderedImage) {
  std::vector<std::string> records;
  std::vector<std::uint8_t> bytes(16 * 20000);
  for (std::size_t a = 0; a < bytes.size(); ++a) bytes[a] = static_cast<std::uint8_t>(a * 7 + (a >> 8));
  for (std::size_t r = 0; r < bytes.size() / 16; ++r) {
    const std::uint32_t address = static_cast<std::uint32_t>(r * 16);
    records.push_back(LinearAddressRecord(static_cast<std::uint16_t>(address >> 16)) + "\r\n" +
                      DataRecord(static_cast<std::uint16_t>(address),
                                 std::vector<std::uint8_t>(bytes.begin() + address, bytes.begin() + address + 16)));
  }
  std::mt19937 random(3);
  std::shuffle(records.begin(), records.end(), random);
  FirmwareImage image;
  ASSERT_TRUE(ReadHexText(HexText(records), image, 0));
  EXPECT_EQ(RunsOf(image), (test::Runs{{0, bytes}}));
}

// A text of several MiB is read in two halves at once; whatever the halves hold, the image
// and the failure are those of reading line by line: the second half starts from the last
// address record of the first, a later record wins across the halves, and a failure or an
// end record in the first half leaves the second half unread.
TEST(HexReaderTest, LargeTextsReadAsLineByLine) {
  // Records of 16 bytes from 0x08000000 on, type-04 records at every 64 KiB, and one record
  // at the very end that overwrites bytes of the first half.
  constexpr std::uint32_t kStart = 0x08000000;
  constexpr std::size_t kBytes = std::size_t{3} << 20;  // about 8.6 MiB of text
  std::vector<std::uint8_t> bytes(kBytes);
  for (std::size_t a = 0; a < kBytes; ++a) bytes[a] = static_cast<std::uint8_t>(a * 13 + (a >> 11));
  std::vector<std::string> lines;
  for (std::size_t a = 0; a < kBytes; a += 16) {
    const std::uint32_t address = kStart + static_cast<std::uint32_t>(a);
    if (address % 0x10000 == 0) lines.push_back(LinearAddressRecord(static_cast<std::uint16_t>(address >> 16)));
    lines.push_back(
        DataRecord(static_cast<std::uint16_t>(address), std::vector<std::uint8_t>(bytes.begin() + a, bytes.begin() + a + 16)));
  }
  lines.push_back(LinearAddressRecord(0x0800));
  lines.push_back(DataRecord(0x0100, {0xEE, 0xEE}));
  std::vector<std::uint8_t> expected = bytes;
  expected[0x100] = expected[0x101] = 0xEE;
  {
    FirmwareImage image;
    ASSERT_TRUE(test::ExpectFileReadsAsText(HexText(lines), image, kTwoHalvesFrom, ReadHex, "sound"));
    EXPECT_EQ(RunsOf(image), (test::Runs{{kStart, expected}}));
  }
  const auto withLine = [&lines](std::size_t index, const std::string& line) {
    std::vector<std::string> changed = lines;
    changed[index] = line;
    return HexText(changed);
  };
  const std::size_t late = lines.size() - 10;
  {
    // A bad checksum late in the second half: its line number counts the first half's lines,
    // and the records before it are all there.
    FirmwareImage image;
    const ReadResult read = test::ExpectFileReadsAsText(withLine(late, ":0100000000FE"), image, kTwoHalvesFrom, ReadHex, "late");
    ASSERT_FALSE(read);
    EXPECT_EQ(read.failure()->line, late + 1);
    const std::size_t before =
        16 * static_cast<std::size_t>(std::count_if(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(late),
                                                    [](const std::string& line) { return line.compare(7, 2, "00") == 0; }));
    EXPECT_EQ(RunsOf(image), (test::Runs{{kStart, std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + before)}}));
  }
  {
    // A malformed line early in the first half: nothing after it counts.
    FirmwareImage image;
    const ReadResult read = ReadHexText(withLine(5, "garbage"), image, 0);
    ASSERT_FALSE(read);
    EXPECT_EQ(read.failure()->line, 6u);
    EXPECT_EQ(image.range(), (AddressRange{kStart, kStart + 4 * 16 - 1}));
  }
  {
    // An end record early in the first half ends the text there.
    FirmwareImage image;
    ASSERT_TRUE(ReadHexText(withLine(3, kEndRecord), image, 0));
    EXPECT_EQ(image.range(), (AddressRange{kStart, kStart + 2 * 16 - 1}));
  }
  {
    // Segment addressing across the halves: the second half starts from a type-02 base, and
    // the second of two passes over the same megabyte wins.
    std::vector<std::string> segmented;
    for (int pass = 0; pass < 2; ++pass) {
      for (std::size_t k = 0; k < 0x10000; ++k) {
        if (k % 4096 == 0) segmented.push_back(SegmentAddressRecord(static_cast<std::uint16_t>(k / 4096 * 0x1000)));
        segmented.push_back(
            DataRecord(static_cast<std::uint16_t>(k % 4096 * 16), Sequence(static_cast<std::uint8_t>(k + pass), 16)));
      }
    }
    FirmwareImage image;
    ASSERT_TRUE(ReadHexText(HexText(segmented), image, 0));
    ASSERT_EQ(image.runs().size(), 1u);
    EXPECT_EQ(image.DefinedByteCount(), 0x100000u);
    const auto defined = Defined(image);
    EXPECT_EQ(defined.at(0), 1);
    EXPECT_EQ(defined.at(0xFFFF0), static_cast<std::uint8_t>(0xFFFF + 1));
  }
}

// An 8 MiB text whose first half ends with an extended linear address record that carries
// a digit pair after its checksum: the second half starts from the base that record sets.
TEST(HexReaderTest, TheSecondHalfStartsFromAnAddressRecordWithPairsAfterItsChecksum) {
  // Both halves hold the same pattern of lines, so that the middle falls on the record.
  constexpr std::size_t kRecords = 93400;
  const auto half = [](std::uint16_t upper, std::uint8_t seed, std::vector<std::uint8_t>& bytes) {
    std::string text;
    for (std::size_t k = 0; k < kRecords; ++k) {
      if (k % 4096 == 0 && k != 0) text += LinearAddressRecord(static_cast<std::uint16_t>(upper + k / 4096)) + "\r\n";
      const std::vector<std::uint8_t> data = Sequence(static_cast<std::uint8_t>(seed + k), 16);
      bytes.insert(bytes.end(), data.begin(), data.end());
      text += DataRecord(static_cast<std::uint16_t>(k * 16), data) + "\r\n";
    }
    return text;
  };
  std::vector<std::uint8_t> low;
  std::vector<std::uint8_t> high;
  const std::string text = half(0, 0, low) + LinearAddressRecord(0x0800) + "00\r\n" + half(0x0800, 7, high) + kEndRecord;
  ASSERT_GE(text.size(), std::size_t{8} << 20);
  FirmwareImage image;
  const ReadResult read = test::ExpectFileReadsAsText(text, image, kTwoHalvesFrom, ReadHex, "pairs after the checksum");
  ASSERT_TRUE(read);
  EXPECT_TRUE(read.warnings().empty());
  EXPECT_EQ(RunsOf(image), (test::Runs{{0, low}, {0x08000000, high}}));
}

// A text whose first half, as the two-halves read splits it (at the first line feed from
// the middle on), ends with the line `last`.
std::string FirstHalfEndingWith(const std::vector<std::string>& first, const std::string& last,
                                const std::vector<std::string>& second) {
  const std::string head = HexText(first) + last + "\r\n";
  const std::string text = head + HexText(second);
  EXPECT_EQ(text.find('\n', text.size() / 2) + 1, head.size()) << "the halves are too unequal: " << text;
  return text;
}

// `count` records of 16 bytes and the end record, each line ended by a CR alone.
std::string CrLines(std::size_t count) {
  std::string text;
  for (std::size_t k = 0; k < count; ++k) {
    text += DataRecord(static_cast<std::uint16_t>(16 * k), Sequence(static_cast<std::uint8_t>(k), 16)) + "\r";
  }
  return text + kEndRecord + "\r";
}

// Records ending with CR LF whose 92nd line's CR is byte 4095 and its LF byte 4096.
std::string CrLfAcross4096() {
  std::vector<std::string> lines;
  for (std::uint16_t k = 0; k < 90; ++k) lines.push_back(DataRecord(static_cast<std::uint16_t>(16 * k), Sequence(1, 16)));
  lines.push_back(DataRecord(0x1000, Sequence(2, 17)));
  const std::size_t crAt = HexText(lines).size() - 2;
  EXPECT_EQ(crAt, 4095u);
  for (std::uint16_t k = 0; k < 90; ++k)
    lines.push_back(DataRecord(static_cast<std::uint16_t>(0x2000 + 16 * k), Sequence(3, 16)));
  lines.push_back(kEndRecord);
  return HexText(lines);
}

// Whatever lies where the halves meet, reading in two halves gives the failure, the
// warnings and the image of reading line by line.
TEST(HexReaderTest, TwoHalvesReadAsLineByLine) {
  const LoadWarning noEnd{std::nullopt, "no end record; the file may be cut short"};
  const test::SplitReadCase cases[] = {
      {"AddressRecordWithPairsEndsTheFirstHalf",
       FirstHalfEndingWith({DataRecord(0, {1})}, LinearAddressRecord(0x0800) + "00", {DataRecord(0, {2}), kEndRecord}),
       std::nullopt,
       {}},
      {"SegmentRecordEndsTheFirstHalf",
       FirstHalfEndingWith({DataRecord(0, {1})}, SegmentAddressRecord(0x1000), {DataRecord(0xFFFF, {2, 3}), kEndRecord}),
       std::nullopt,
       {}},
      {"AFailingAddressRecordEndsTheFirstHalf",
       FirstHalfEndingWith({DataRecord(0, {1})}, ":020000040800F3", {DataRecord(0, {2}), kEndRecord}),
       LoadFailure{2, "checksum is F3, the record needs F2"},
       {}},
      {"ACountOfZeroEndsTheFirstHalf",
       FirstHalfEndingWith({DataRecord(0, {1}), DataRecord(1, {1})}, ":0000000000", {kRecord, "garbage"}),
       std::nullopt,
       {{3, "this record of count 0 ends the file; 2 non-empty lines after it are not read"}}},
      {"AWarningAndAFailureInTheSecondHalf",
       FirstHalfEndingWith({kRecord, kRecord}, kRecord, {test::HexRecord(0x04, 0, {0, 1, 0, 0}), ":0100000000FE"}),
       LoadFailure{5, "checksum is FE, the record needs FF"},
       {{4,
         "this extended linear address record is ignored: it must hold 2 bytes at offset 0000, it holds 4 bytes at "
         "offset 0000"}}},
      {"BytesChangedAcrossTheHalves",
       FirstHalfEndingWith({DataRecord(0, {1, 2})}, LinearAddressRecord(0), {DataRecord(1, {9}), kEndRecord}),
       std::nullopt,
       {{std::nullopt, "later records give 1 byte other values than earlier ones did, in 1 range: 00000001"}}},
      {"NoEndRecord", FirstHalfEndingWith({kRecord}, kRecord, {kRecord}), std::nullopt, {noEnd}},
      {"StartAddressesInBothHalves",
       FirstHalfEndingWith({test::HexRecord(0x05, 0, {8, 0, 1, 0}), kRecord}, kRecord,
                           {test::HexRecord(0x04, 0, {0}), test::HexRecord(0x05, 0, {8, 0, 2, 0}), kEndRecord}),
       std::nullopt,
       {{4,
         "this extended linear address record is ignored: it must hold 2 bytes at offset 0000, it holds 1 byte at offset "
         "0000"},
        {5, "this start address record gives 08000200, line 1 gave 08000100; the last one counts"}}},
      {"NulInTheSecondHalf",
       HexText({kRecord, kRecord, kRecord}) + "\0"s + HexText({kEndRecord}),
       LoadFailure{4, "a NUL byte at offset 57 (0x39) ends the text before an end record"},
       {}},
      // The lines are read a chunk at a time (4 KiB first, up to 128 KiB), each ending after
      // a line's break: a line longer than a chunk, lines that end with a CR alone, and a
      // CR LF whose CR ends the first chunk.
      {"ALineLongerThanAChunk",
       HexText({DataRecord(0, {1}) + std::string(300'000, '0'), kEndRecord, DataRecord(1, {2})}),
       std::nullopt,
       {{2, "this record of count 0 ends the file; 1 non-empty line after it is not read"}}},
      {"LinesEndingWithACrAlone", CrLines(300), std::nullopt, {}},
      {"ACrLfAcrossTheFirstChunksEnd", CrLfAcross4096(), std::nullopt, {}},
  };
  for (const auto& c : cases) test::ExpectSplitReadsAsLineByLine(c, ReadHex);
}

// Start segment (03: CS * 16 + IP) and start linear (05) address records give the image's
// start address; the last one counts, and one that gives another address is in doubt.
TEST(HexReaderTest, StartAddressRecords) {
  const struct {
    const char* name;
    std::vector<std::string> lines;
    std::optional<std::uint32_t> start;
    std::vector<LoadWarning> warnings;
  } cases[] = {
      {"None", {kRecord, kEndRecord}, std::nullopt, {}},
      {"Linear", {kRecord, test::HexRecord(0x05, 0, {0x08, 0x00, 0x01, 0xC1}), kEndRecord}, 0x080001C1, {}},
      {"Segment", {test::HexRecord(0x03, 0, {0xF0, 0x00, 0xFF, 0xF0}), kRecord, kEndRecord}, 0xFFFF0, {}},
      {"SegmentAbove1MiB", {test::HexRecord(0x03, 0, {0xFF, 0xFF, 0x00, 0x10}), kEndRecord}, 0x100000, {}},
      {"AddressZero", {kRecord, test::HexRecord(0x05, 0, {0, 0, 0, 0}), kEndRecord}, 0, {}},
      {"TheSameTwice",
       {test::HexRecord(0x05, 0, {0, 0, 1, 0}), kRecord, test::HexRecord(0x03, 0, {0, 0x10, 0, 0}), kEndRecord},
       0x100,
       {}},
      {"Misshapen",
       {test::HexRecord(0x05, 0, {0, 0, 1}), test::HexRecord(0x03, 2, {0, 0, 1, 0}), kRecord, kEndRecord},
       std::nullopt,
       {{1, "this start linear address record is ignored: it must hold 4 bytes at offset 0000, it holds 3 bytes at offset 0000"},
        {2,
         "this start segment address record is ignored: it must hold 4 bytes at offset 0000, it holds 4 bytes at offset "
         "0002"}}},
  };
  for (const auto& c : cases) {
    FirmwareImage image;
    const ReadResult read = ReadHexText(HexText(c.lines), image, 0);
    ASSERT_TRUE(read) << c.name;
    EXPECT_EQ(image.startAddress(), c.start) << c.name;
    EXPECT_EQ(read.warnings(), c.warnings) << c.name;
  }
}

// Read leniently, lower-case digits, blank lines and blanks or tabs after a record are
// accepted, as other tools accept them, with one warning that counts the lines forgiven; in
// both halves of a large text alike. The rules as specified fail on each.
TEST(HexReaderTest, LenientReadingForgivesAndCounts) {
  const std::string clean = HexText({LinearAddressRecord(0x0800), DataRecord(0x10, {0xAB, 0xCD}), kEndRecord});
  const struct {
    const char* name;
    std::string text;
    LoadFailure asSpecified;
    std::string forgiven;
  } cases[] = {
      {"LowerCaseDigits",
       ":020000040800f2\r\n:02001000abcd76\r\n:00000001ff\r\n",
       {1, "character 14 is 'f', not an upper-case hexadecimal digit"},
       "3 lines with lower-case digits"},
      {"BlankLines",
       "\r\n" + HexText({LinearAddressRecord(0x0800)}) + " \t\r\n\n" + HexText({DataRecord(0x10, {0xAB, 0xCD}), kEndRecord}),
       {1, "the line is empty"},
       "3 blank lines"},
      {"BlanksAfterRecords",
       LinearAddressRecord(0x0800) + " \r\n" + DataRecord(0x10, {0xAB, 0xCD}) + "\t\t\r\n" + kEndRecord + "\r\n",
       {1, "character 16 is ' ', not an upper-case hexadecimal digit"},
       "2 lines with blanks after the record"},
      {"AllOfThem",
       ":020000040800f2  \r\n\r\n" + DataRecord(0x10, {0xAB, 0xCD}) + "\r\n:00000001FF\r\n",
       {1, "character 14 is 'f', not an upper-case hexadecimal digit"},
       "1 line with lower-case digits, 1 blank line, 1 line with blanks after the record"},
  };
  for (const auto& c : cases) {
    for (const std::size_t twoHalvesFrom : {std::size_t{0}, std::numeric_limits<std::size_t>::max()}) {
      FirmwareImage image;
      ReadResult read = ReadHexText(c.text, image, 0, twoHalvesFrom);
      EXPECT_EQ(read.failure(), c.asSpecified) << c.name;
      read = ReadHexText(c.text, image, 0, twoHalvesFrom, HexLines::kLenient);
      ASSERT_TRUE(read) << c.name << ": " << read.failure()->reason;
      EXPECT_EQ(read.warnings(), (std::vector<LoadWarning>{{std::nullopt,
                                                            "read leniently, forgiving what the Intel HEX rules do "
                                                            "not allow: " +
                                                                c.forgiven}}))
          << c.name;
      EXPECT_EQ(RunsOf(image), RunsOf(test::HexImage(clean))) << c.name;
    }
  }
  // A text the rules accept reads leniently without a word; what else breaks them still fails.
  FirmwareImage image;
  EXPECT_TRUE(ReadHexText(clean, image, 0, kTwoHalvesFrom, HexLines::kLenient).warnings().empty());
  EXPECT_EQ(ReadHexText(" " + clean, image, 0, kTwoHalvesFrom, HexLines::kLenient).failure(),
            (LoadFailure{1, "the line starts with ' ', not with ':'"}));
  EXPECT_EQ(ReadHexText(":02001000abcd77\r\n", image, 0, kTwoHalvesFrom, HexLines::kLenient).failure(),
            (LoadFailure{1, "checksum is 77, the record needs 76"}));
}

TEST(HexReaderTest, LoadHexFileReadsTheFile) {
  test::TempDir dir;
  FirmwareImage image;
  ASSERT_TRUE(LoadHexFile(dir.Write("fw.hex", HexText({DataRecord(0x0002, {9}), kEndRecord})), image, 0x11));
  EXPECT_EQ(RunsOf(image), (test::Runs{{2, {9}}}));
  EXPECT_EQ(image.fill(), 0x11);

  FirmwareImage missing;
  EXPECT_THROW(LoadHexFile(dir.File("missing.hex"), missing, 0), platform::PlatformError);
}

// Well-formed records are decoded straight from the text, every other line by the line
// rules; these lines lie on the border between the two and must read as the rules say.
TEST(HexReaderTest, LinesAtTheEdgeOfWellFormedReadByTheLineRules) {
  const std::map<std::uint32_t, std::uint8_t> stored = {{0, 1}, {1, 2}, {2, 3}};
  const struct {
    const char* name;
    std::string text;
    bool accepted;
    std::map<std::uint32_t, std::uint8_t> defined;
  } cases[] = {
      {"LastLineWithoutBreak", kRecord, true, stored},
      {"NulRightAfterTheRecord", kRecord + "\0:zz"s, false, stored},
      {"EndRecordWithoutBreak", kRecord + "\n" + kEndRecord, true, stored},
      {"PairsAfterTheChecksum", kRecord + "00\r\n" + kEndRecord, true, stored},
      {"BlankAfterTheChecksum", kRecord + " \r\n" + DataRecord(0x10, {4}), false, {}},
      {"BreakInsideTheDigits", ":0300000001\r0203F7\r\n", false, {}},
      {"NulInsideTheDigits",
       ":0300000001\0"
       "0203F7\r\n"s,
       false,
       {}},
      {"BadDigitInTheCount", ":0G000000010203F7\r\n", false, {}},
      {"CountBeyondTheLine", ":04000000010203F6\r\n" + kEndRecord, false, {}},
      {"EndRecordCutShort", kRecord + "\r\n:00000001", false, stored},
  };
  for (const auto& c : cases) {
    FirmwareImage image;
    EXPECT_EQ(static_cast<bool>(ReadHexText(c.text, image, 0)), c.accepted) << c.name;
    EXPECT_EQ(Defined(image), c.defined) << c.name;
  }
}

}  // namespace
}  // namespace duomira::image
