#include "image/hex_reader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/platform_error.h"
#include "support/hex_records.h"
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

std::vector<std::uint8_t> Bytes(const platform::ByteBuffer& buffer) {
  return std::vector<std::uint8_t>(buffer.data(), buffer.data() + buffer.size());
}

// The defined bytes of an image as address -> value.
std::map<std::uint32_t, std::uint8_t> Defined(const TFirmwareImage& image) {
  std::map<std::uint32_t, std::uint8_t> defined;
  for (std::uint32_t a = 0; a < image.Used.size(); ++a) {
    if (image.Used[a] != 0) defined[a] = image.Data[a];
  }
  return defined;
}

struct ResultCase {
  const char* name;
  std::string text;
  bool accepted;
};

class HexTextResultTest : public ::testing::TestWithParam<ResultCase> {};

TEST_P(HexTextResultTest, AcceptsOrFails) {
  TFirmwareImage image;
  EXPECT_EQ(ReadHexText(GetParam().text, image, 0xFF), GetParam().accepted);
  EXPECT_EQ(image.Kind, ikHex);
}

const std::string kRecord = DataRecord(0x0000, {0x01, 0x02, 0x03});  // ":03000000010203F7"

INSTANTIATE_TEST_SUITE_P(
    Cases, HexTextResultTest,
    ::testing::Values(
        ResultCase{"EndRecordOnly", ":00000001FF\r\n", true},
        // Any record with byte count 0 ends the file, whatever its type and checksum.
        ResultCase{"CountZeroWrongChecksum", kRecord + "\r\n:00000001AA\r\n", true},
        ResultCase{"CountZeroDataType", ":0000000000\r\n", true},
        ResultCase{"AnythingAfterTheEnd", HexText({kEndRecord, "", "garbage", ":zz"}), true},
        ResultCase{"NoEndRecord", kRecord + "\r\n", true}, ResultCase{"EmptyText", "", true},
        ResultCase{"EndAfterNul", kRecord + "\r\n\0"s + kEndRecord + "\r\n:zz\r\n", true},
        ResultCase{"PairsAfterTheChecksum", HexText({kRecord + "0A0B", kEndRecord}), true},
        ResultCase{"LfOnly", kRecord + "\n" + kEndRecord + "\n", true},
        ResultCase{"CrOnly", kRecord + "\r" + kEndRecord, true},
        ResultCase{"OtherTypesSkipped",
                   HexText({test::HexRecord(0x01, 0, {0x00}), test::HexRecord(0x03, 0, {1, 2, 3, 4}),
                            test::HexRecord(0x05, 0, {1, 2, 3, 4}), test::HexRecord(0x42, 0, {7}), kRecord, kEndRecord}),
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
        ResultCase{"HighByte", HexText({":0300000001\xB0" "203F7", kEndRecord}), false},
        ResultCase{"NoColon", HexText({"03000000010203F7", kEndRecord}), false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HexReaderTest, EndRecordOnlyLeavesTheImageEmpty) {
  TFirmwareImage image;
  ASSERT_TRUE(ReadHexText(HexText({kEndRecord}), image, 0xFF));
  EXPECT_TRUE(image.Data.empty());
  EXPECT_TRUE(image.Used.empty());
  EXPECT_EQ(image.MinAddr, 0xFFFFFFFFu);
  EXPECT_EQ(image.MaxAddr, 0u);
}

TEST(HexReaderTest, GapsBelowARecordHoldTheFillByte) {
  TFirmwareImage image;
  ASSERT_TRUE(ReadHexText(HexText({DataRecord(0x0100, Sequence(0x40, 16)), kEndRecord}), image, 0xFF));
  ASSERT_EQ(image.Data.size(), 0x110u);
  ASSERT_EQ(image.Used.size(), 0x110u);
  for (std::uint32_t a = 0; a < 0x110; ++a) {
    ASSERT_EQ(image.Data[a], a < 0x100 ? 0xFF : 0x40 + (a - 0x100)) << a;
    ASSERT_EQ(image.Used[a], a < 0x100 ? 0 : 1) << a;
  }
  EXPECT_EQ(image.MinAddr, 0x100u);
  EXPECT_EQ(image.MaxAddr, 0x10Fu);
}

TEST(HexReaderTest, RecordsInAnyOrderLaterOnesWin) {
  TFirmwareImage image;
  ASSERT_TRUE(ReadHexText(HexText({DataRecord(0x0010, Sequence(0x10, 16)), DataRecord(0x0000, Sequence(0x00, 16)),
                                    DataRecord(0x0008, {0xAA, 0xBB}), kEndRecord}),
                          image, 0x55));
  std::vector<std::uint8_t> expected = Sequence(0x00, 32);
  expected[8] = 0xAA;
  expected[9] = 0xBB;
  EXPECT_EQ(Bytes(image.Data), expected);
  EXPECT_EQ(Bytes(image.Used), std::vector<std::uint8_t>(32, 1));
  EXPECT_EQ(image.MinAddr, 0u);
  EXPECT_EQ(image.MaxAddr, 0x1Fu);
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
      {"LastOfTheTwoKindsWins",
       HexText({LinearAddressRecord(0x0002), SegmentAddressRecord(0x0100), DataRecord(0, {1}), LinearAddressRecord(0x0003),
                DataRecord(0, {2})}),
       {{0x1000, 1}, {0x30000, 2}}},
      {"SegmentBackToZero",
       HexText({SegmentAddressRecord(0x2000), DataRecord(0, {1}), SegmentAddressRecord(0), DataRecord(0, {2})}),
       {{0x0, 2}, {0x20000, 1}}},
      // Address records with another count or a non-zero address field are ignored.
      {"LinearWithCountFour",
       HexText({test::HexRecord(0x04, 0, {0, 1, 0, 0}), DataRecord(0x0010, {7})}), {{0x10, 7}}},
      {"LinearWithAddressField", HexText({test::HexRecord(0x04, 0x0001, {0, 1}), DataRecord(0x0010, {7})}), {{0x10, 7}}},
      {"SegmentWithAddressField", HexText({test::HexRecord(0x02, 0x0001, {0x10, 0}), DataRecord(0x0010, {7})}), {{0x10, 7}}},
      {"TypeThreeAndFiveIgnored",
       HexText({test::HexRecord(0x03, 0, {0x10, 0, 0, 0}), test::HexRecord(0x05, 0, {0, 1, 0, 0}), DataRecord(0x0010, {7})}),
       {{0x10, 7}}},
  };
  for (const Case& c : cases) {
    TFirmwareImage image;
    ASSERT_TRUE(ReadHexText(c.text, image, 0)) << c.name;
    EXPECT_EQ(Defined(image), c.defined) << c.name;
    EXPECT_EQ(image.MinAddr, c.defined.begin()->first) << c.name;
    EXPECT_EQ(image.MaxAddr, c.defined.rbegin()->first) << c.name;
    EXPECT_EQ(image.Data.size(), std::size_t{image.MaxAddr} + 1) << c.name;
  }
}

TEST(HexReaderTest, DataAt0x08000000) {
  TFirmwareImage image;
  ASSERT_TRUE(ReadHexText(HexText({LinearAddressRecord(0x0800), DataRecord(0x0000, Sequence(1, 16)), kEndRecord}), image, 0xA5));
  EXPECT_EQ(image.MinAddr, 0x08000000u);
  EXPECT_EQ(image.MaxAddr, 0x0800000Fu);
  ASSERT_EQ(image.Data.size(), 0x08000010u);
  ASSERT_EQ(image.Used.size(), 0x08000010u);
  const std::vector<std::uint8_t> below(0x08000000, 0xA5);
  EXPECT_EQ(std::memcmp(image.Data.data(), below.data(), below.size()), 0);
  EXPECT_EQ(std::vector<std::uint8_t>(image.Used.data(), image.Used.data() + 0x08000000), std::vector<std::uint8_t>(0x08000000, 0));
  EXPECT_EQ(std::vector<std::uint8_t>(image.Data.data() + 0x08000000, image.Data.data() + 0x08000010), Sequence(1, 16));
}

TEST(HexReaderTest, RecordsOfUpTo255DataBytes) {
  TFirmwareImage image;
  ASSERT_TRUE(ReadHexText(HexText({DataRecord(0x0000, Sequence(0, 255)), DataRecord(0x0100, Sequence(9, 252)) + "00112233",
                                   kEndRecord}),
                          image, 0));
  EXPECT_EQ(image.MaxAddr, 0x100u + 251);
  EXPECT_EQ(image.Data[254], 254);
  EXPECT_EQ(image.Used[255], 0);
  EXPECT_EQ(image.Data[0x100 + 251], static_cast<std::uint8_t>(9 + 251));
  // A count of 255 with too few bytes fails; so does a line of more than 512 digits that
  // does not add up, however long it runs.
  TFirmwareImage failed;
  EXPECT_FALSE(ReadHexText(HexText({DataRecord(0, Sequence(0, 255)).substr(0, 300)}), failed, 0));
  EXPECT_FALSE(ReadHexText(":FF" + std::string(2000, 'F') + "\r\n", failed, 0));
}

TEST(HexReaderTest, AFailureKeepsWhatEarlierLinesStored) {
  TFirmwareImage image;
  EXPECT_FALSE(ReadHexText(HexText({DataRecord(0x0004, {1, 2}), ":0100000001FF", DataRecord(0x0010, {3})}), image, 0xEE));
  EXPECT_EQ(image.Kind, ikHex);
  EXPECT_EQ(Defined(image), (std::map<std::uint32_t, std::uint8_t>{{4, 1}, {5, 2}}));
  EXPECT_EQ(image.MaxAddr, 5u);
}

TEST(HexReaderTest, AddressesFrom0x80000000AreOutOfMemory) {
  const std::string texts[] = {
      HexText({LinearAddressRecord(0x8000), DataRecord(0x0000, {1})}),
      HexText({LinearAddressRecord(0xFFFF), DataRecord(0xFFF0, Sequence(0, 32))}),
      // The last byte would need a buffer of 2^31 bytes.
      HexText({LinearAddressRecord(0x7FFF), DataRecord(0xFFFF, {1})}),
  };
  for (const std::string& text : texts) {
    TFirmwareImage image;
    try {
      ReadHexText(text, image, 0);
      ADD_FAILURE() << text;
    } catch (const platform::PlatformError& error) {
      EXPECT_STREQ(error.what(), "Out of memory while expanding memory stream");
    }
  }
}

TEST(HexReaderTest, LoadHexFileReadsTheFile) {
  test::TempDir dir;
  TFirmwareImage image;
  ASSERT_TRUE(LoadHexFile(dir.Write("fw.hex", HexText({DataRecord(0x0002, {9}), kEndRecord})), image, 0x11));
  EXPECT_EQ(Bytes(image.Data), (std::vector<std::uint8_t>{0x11, 0x11, 9}));

  TFirmwareImage missing;
  EXPECT_THROW(LoadHexFile(dir.File("missing.hex"), missing, 0), platform::PlatformError);
  EXPECT_EQ(missing.Kind, ikHex);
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
      {"NulRightAfterTheRecord", kRecord + "\0:zz"s, true, stored},
      {"EndRecordWithoutBreak", kRecord + "\n" + kEndRecord, true, stored},
      {"PairsAfterTheChecksum", kRecord + "00\r\n" + kEndRecord, true, stored},
      {"BlankAfterTheChecksum", kRecord + " \r\n" + DataRecord(0x10, {4}), false, {}},
      {"BreakInsideTheDigits", ":0300000001\r0203F7\r\n", false, {}},
      {"NulInsideTheDigits", ":0300000001\0" "0203F7\r\n"s, false, {}},
      {"BadDigitInTheCount", ":0G000000010203F7\r\n", false, {}},
      {"CountBeyondTheLine", ":04000000010203F6\r\n" + kEndRecord, false, {}},
      {"EndRecordCutShort", kRecord + "\r\n:00000001", false, stored},
  };
  for (const auto& c : cases) {
    TFirmwareImage image;
    EXPECT_EQ(ReadHexText(c.text, image, 0), c.accepted) << c.name;
    EXPECT_EQ(Defined(image), c.defined) << c.name;
  }
}

}  // namespace
}  // namespace duomira::image
