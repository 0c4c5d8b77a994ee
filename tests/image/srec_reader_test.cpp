/*
 * Tests of the S-record reader, ReadSrecText(text, image, fill[, twoHalvesFrom]), which reports a
 * failure with its line and reason and a list of warnings. A parameterized table gives whole texts
 * that read or fail. Further tests cover the placement of data for each address width, start
 * addresses from end records, count records, line numbering, reading in chunks, and the two-halves
 * read of large texts, which must agree with a line-by-line read.
 */
#include "image/srec_reader.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/text_lines.h"
#include "support/hex_records.h"
#include "support/images.h"
#include "support/split_read.h"
#include "support/srec_records.h"

namespace duomira::image {
namespace {

using namespace std::string_literals;
using test::Defined;
using test::RunsOf;
using test::Sequence;
using test::SrecRecord;

// Fixes the fill at 0 and passes the threshold on, in the shape the split-read helpers call.
ReadResult ReadSrec(const TextSource& text, FirmwareImage& image, std::size_t twoHalvesFrom) {
  return ReadSrecText(text, image, 0, twoHalvesFrom);
}

const std::string kHeader = SrecRecord(0, 0, {'h', 'd', 'r'});
// Count 06 = 2 address bytes + 3 data + checksum; 06+00+10+01+02+03 = 0x1C, whose ones' complement
// is E3.
const std::string kData = SrecRecord(1, 0x0010, {0x01, 0x02, 0x03});  // "S106001001020" "3E3"
const std::string kEnd = SrecRecord(9, 0, {});                        // "S9030000FC"

// Appends the break after every line, the last one included.
std::string Lines(std::initializer_list<std::string> lines, const std::string& end = "\r\n") {
  std::string text;
  for (const std::string& line : lines) text += line + end;
  return text;
}

// A failure of nullopt means the text must read; the warnings default to none.
struct Case {
  const char* name;
  std::string text;
  std::optional<LoadFailure> failure;  // nullopt: read
  std::vector<LoadWarning> warnings = {};
};

// Lets gtest print a case by its name instead of by its bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class SrecTextTest : public ::testing::TestWithParam<Case> {};

// Accepted texts define 01 02 03 at 0x10; the line and the reason of each failure and
// warning.
TEST_P(SrecTextTest, ReadsOrFailsWithItsReason) {
  // Starts as BIN to show that the reader sets the SREC format and the 0xFF fill whether or not
  // the read succeeds.
  FirmwareImage image(FileFormat::kBin);
  const ReadResult read = ReadSrecText(GetParam().text, image, 0xFF);
  EXPECT_EQ(read.failure(), GetParam().failure);
  EXPECT_EQ(read.warnings(), GetParam().warnings);
  EXPECT_EQ(image.format(), FileFormat::kSrec);
  EXPECT_EQ(image.fill(), 0xFF);
  if (read) {
    EXPECT_EQ(Defined(image), (std::map<std::uint32_t, std::uint8_t>{{0x10, 1}, {0x11, 2}, {0x12, 3}}));
  }
}

LoadFailure At(std::uint64_t line, std::string reason) { return {line, std::move(reason)}; }

const LoadWarning kNoEnd = {std::nullopt, "no end record; the file may be cut short"};

// Notes on the table: non-empty lines after the end record are counted ("garbage" and the S1, not
// " \t"); the NUL sits at offset 18 because kData is 16 characters plus CR LF; character positions
// are 1-based, so the G in S1060010010G03E3 is the 12th; kData plus "0" leaves 15 digits after
// "S1"; an S2 count of 3 cannot hold a 3-byte address and a checksum.
INSTANTIATE_TEST_SUITE_P(
    Cases, SrecTextTest,
    ::testing::Values(
        Case{"CrLf", Lines({kHeader, kData, SrecRecord(5, 1, {}), kEnd}), std::nullopt},
        Case{"LfOnly", Lines({kHeader, kData, kEnd}, "\n"), std::nullopt},
        Case{"CrOnly", Lines({kHeader, kData, kEnd}, "\r"), std::nullopt},
        Case{"LastLineWithoutBreak", kHeader + "\n" + kData, std::nullopt, {kNoEnd}},
        Case{"NoHeaderNoEnd", kData + "\r\n", std::nullopt, {kNoEnd}},
        Case{"BlankLines", Lines({"", kHeader, "", "", kData, "   ", kEnd, ""}), std::nullopt},
        Case{"TrailingBlanksAndTabs", Lines({kHeader + " ", kData + " \t ", kEnd + "\t"}), std::nullopt},
        Case{"LowerCaseDigits",
             Lines({"S106001001020"
                    "3e3",
                    kEnd}),
             std::nullopt},
        Case{"EndRecordEndsTheText",
             Lines({kData, kEnd, "garbage", "", " \t", SrecRecord(1, 0x20, {9})}),
             std::nullopt,
             {At(2, "this S9 record ends the file; 2 non-empty lines after it are not read")}},
        Case{"NulAfterTheEnd", kData + "\r\n" + kEnd + "\0"s + "garbage\r\n", std::nullopt},
        Case{"NulBeforeTheEnd", kData + "\r\n\0"s + kEnd + "\r\n",
             At(2, "a NUL byte at offset 18 (0x12) ends the text before an end record")},
        Case{"LaterRecordsChangeBytes",
             Lines({SrecRecord(1, 0x10, {9, 9, 3}), kData, SrecRecord(1, 0x11, {2}), kEnd}),
             std::nullopt,
             {{std::nullopt, "later records give 2 bytes other values than earlier ones did, in 1 range: 00000010-00000011"}}},
        Case{"Empty", "", LoadFailure{std::nullopt, "no records"}},
        Case{"BlankLinesOnly", "\r\n  \r\n", LoadFailure{std::nullopt, "no records"}},
        Case{"NulFirst", "\0"s + Lines({kData, kEnd}), LoadFailure{std::nullopt, "no records"}},
        Case{"EndOfAnotherWidth", Lines({kData, SrecRecord(7, 0x08000000, {})}), std::nullopt},
        Case{"S6Count", Lines({kData, SrecRecord(6, 1, {}), kEnd}), std::nullopt},
        Case{"EmptyDataRecordCounts", Lines({kData, SrecRecord(1, 0x40, {}), SrecRecord(5, 2, {}), kEnd}), std::nullopt},
        Case{"LeadingBlank", Lines({" " + kData}), At(1, "the line starts with ' ', not with 'S'")},
        Case{"LowerCaseS",
             Lines({kHeader,
                    "s106001001020"
                    "3E3"}),
             At(2, "the line starts with 's', not with 'S'")},
        Case{"IntelHexLine", Lines({":00000001FF"}), At(1, "the line starts with ':', not with 'S'")},
        Case{"ByteOrderMark", "\xEF\xBB\xBF" + Lines({kData}), At(1, "the line starts with byte 0xEF, not with 'S'")},
        Case{"NoTypeDigit",
             Lines({"SX06001001020"
                    "3E3"}),
             At(1, "'S' is not followed by a record type digit")},
        Case{"SAlone", Lines({kData, "S"}), At(2, "'S' is not followed by a record type digit")},
        Case{"BadDigit", Lines({"S1060010010G03E3"}), At(1, "character 12 is 'G', not a hexadecimal digit")},
        Case{"BlankInside", Lines({"S106001001 0203E3"}), At(1, "character 11 is ' ', not a hexadecimal digit")},
        Case{"OddDigits", Lines({kData + "0"}), At(1, "the line holds an odd number of digits (15) after the type")},
        Case{"TypeOnly", Lines({"S1"}), At(1, "the record has no count")},
        Case{"CountTooLarge",
             Lines({"S107001001020"
                    "3E3"}),
             At(1, "the count says 7 bytes follow it, the line holds 6")},
        Case{"PairsAfterTheChecksum", Lines({kData + "00"}), At(1, "the count says 6 bytes follow it, the line holds 7")},
        Case{"BadChecksum",
             Lines({kHeader,
                    "S106001001020"
                    "3E4"}),
             At(2, "checksum is E4, the record needs E3")},
        // Records whose bytes would continue the one before are read by the same rules.
        Case{"BadChecksumAfterTheRecordBefore", Lines({kData, "S1060013040506D8"}), At(2, "checksum is D8, the record needs D7")},
        Case{"BadDigitAfterTheRecordBefore", Lines({kData, "S10600130405G6D9"}),
             At(2, "character 13 is 'G', not a hexadecimal digit")},
        Case{"S4", Lines({kData, SrecRecord(4, 0, {1})}), At(2, "record type S4 does not exist")},
        Case{"CountBelowTheAddress", Lines({"S2030000FC"}), At(1, "the count of an S2 record must be at least 4, it is 3")},
        Case{"S5MoreThanCounted", Lines({kHeader, kData, SrecRecord(5, 2, {})}),
             At(3, "the S5 record counts 2 data records, but 1 came before it: records were lost")},
        Case{"S5FewerThanRead", Lines({kData, kData, SrecRecord(5, 1, {})}),
             At(3, "the S5 record counts 1 data record, but 2 came before it: records were lost")},
        Case{"S5WithData", Lines({kData, SrecRecord(5, 1, {0})}), At(2, "an S5 record holds its 2-byte field and nothing more")},
        Case{"S9WithData", Lines({kData, SrecRecord(9, 0, {0})}), At(2, "an S9 record holds its 2-byte field and nothing more")}),
    [](const auto& info) { return std::string(info.param.name); });

// Each address width places bytes at its own address; past 0xFFFFFFFF they go on at 0, and later
// records overwrite earlier ones. The longest case has 250 data bytes, so the S3 count is 4 + 250
// + 1 = 255, the largest one byte can hold.
TEST(SrecReaderTest, DataRecordsOfEachAddressWidth) {
  const struct {
    const char* name;
    std::string text;
    test::Runs runs;
  } cases[] = {
      {"S1", Lines({SrecRecord(1, 0xFFF0, Sequence(0, 16))}), {{0xFFF0, Sequence(0, 16)}}},
      // No wrap at 16 or 24 bits: the address field only limits where a record starts.
      {"S1PastFFFF", Lines({SrecRecord(1, 0xFFFE, {1, 2, 3})}), {{0xFFFE, {1, 2, 3}}}},
      {"S2", Lines({SrecRecord(2, 0x123456, {7})}), {{0x123456, {7}}}},
      {"S3", Lines({SrecRecord(3, 0x08000000, Sequence(1, 16))}), {{0x08000000, Sequence(1, 16)}}},
      {"S3AtTheTop", Lines({SrecRecord(3, 0xFFFFFFFF, {9})}), {{0xFFFFFFFF, {9}}}},
      // Past 0xFFFFFFFF the bytes go on at 0, as srec_cat places them.
      {"S3PastTheTop", Lines({SrecRecord(3, 0xFFFFFFFE, {1, 2, 3, 4})}), {{0, {3, 4}}, {0xFFFFFFFE, {1, 2}}}},
      {"S3PastTheTopAfterTheRecordBefore",
       Lines({SrecRecord(3, 0xFFFFFFFC, {5, 6}), SrecRecord(3, 0xFFFFFFFE, {1, 2, 3, 4})}),
       {{0, {3, 4}}, {0xFFFFFFFC, {5, 6, 1, 2}}}},
      {"Mixed",
       Lines({SrecRecord(3, 0x20000, {3}), SrecRecord(1, 0x10, {1}), SrecRecord(2, 0x10000, {2})}),
       {{0x10, {1}}, {0x10000, {2}}, {0x20000, {3}}}},
      // Later records win where records overlap.
      {"LaterWins",
       Lines({SrecRecord(1, 0, {1, 2, 3, 4}), SrecRecord(1, 1, {9, 9}), SrecRecord(1, 2, {7})}),
       {{0, {1, 9, 7, 4}}}},
      // An S0 record's bytes are a header, never data.
      {"HeaderIsNoData", Lines({SrecRecord(0, 0x10, {1, 2, 3}), SrecRecord(1, 0x20, {4})}), {{0x20, {4}}}},
      {"LongestRecord", Lines({SrecRecord(3, 0x100, Sequence(0, 250))}), {{0x100, Sequence(0, 250)}}},
  };
  for (const auto& c : cases) {
    FirmwareImage image;
    ASSERT_TRUE(ReadSrecText(c.text, image, 0)) << c.name;
    EXPECT_EQ(RunsOf(image), c.runs) << c.name;
  }
}

// The end record's field is the start address; 0 is how a file without one ends.
TEST(SrecReaderTest, TheEndRecordGivesTheStartAddress) {
  // Field 0 of an S7 gives no start address; any other field gives it.
  const struct {
    int type;
    std::uint32_t field;
    std::optional<std::uint32_t> start;
  } cases[] = {{9, 0x0100, 0x0100}, {8, 0x123456, 0x123456}, {7, 0x08000145, 0x08000145}, {7, 0, std::nullopt}};
  for (const auto& c : cases) {
    FirmwareImage image;
    ASSERT_TRUE(ReadSrecText(test::SrecRecord(1, 0x0100, {1}) + "\n" + test::SrecRecord(c.type, c.field, {}) + "\n", image, 0));
    EXPECT_EQ(image.startAddress(), c.start) << c.type;
  }
}

// A count record holds the number modulo its field's range, as srec_cat reads it.
TEST(SrecReaderTest, CountRecordsWrapAtTheirWidth) {
  std::string text;
  for (std::uint32_t k = 0; k < 65537; ++k) text += SrecRecord(1, k % 0x10000, {static_cast<std::uint8_t>(k)}) + "\n";
  FirmwareImage image;
  EXPECT_TRUE(ReadSrecText(text + SrecRecord(5, 1, {}) + "\n", image, 0));
  EXPECT_TRUE(ReadSrecText(text + SrecRecord(6, 65537, {}) + "\n", image, 0));
  const ReadResult wrong = ReadSrecText(text + SrecRecord(5, 65535, {}) + "\n", image, 0);
  ASSERT_FALSE(wrong);
  EXPECT_EQ(wrong.failure()->line, 65538u);
}

TEST(SrecReaderTest, AFailureKeepsWhatEarlierLinesStored) {
  FirmwareImage image;
  EXPECT_FALSE(ReadSrecText(Lines({SrecRecord(1, 4, {1, 2}), "S1040000", SrecRecord(1, 0x10, {3})}), image, 0xEE));
  EXPECT_EQ(Defined(image), (std::map<std::uint32_t, std::uint8_t>{{4, 1}, {5, 2}}));
  EXPECT_EQ(image.fill(), 0xEE);
}

TEST(SrecReaderTest, TheLineNumberCountsBlankLinesAndEveryBreak) {
  FirmwareImage image;
  const ReadResult read = ReadSrecText(kData + "\n\r\n\r\r" + kData + "\r\nS9", image, 0);
  ASSERT_FALSE(read);
  // LF, CR LF, CR, CR: four breaks, so the second record is on line 5 and the bad one on 6.
  EXPECT_EQ(read.failure(), (LoadFailure{6, "the record has no count"}));
}

// Lines are read a chunk of some 64 KiB after another: lines of every break, blank ones among
// them, read across the chunks as one text, up to a NUL byte far into it, which ends it
// however much text follows.
TEST(SrecReaderTest, LinesReadAlikeAcrossChunks) {
  // The breaks \n\r, \r\r\n and \n\n each count as two breaks, leaving blank lines in between.
  const char* const breaks[] = {"\r\n", "\n", "\r", "\n\r", "\r\r\n", "\n\n"};
  std::string text;
  std::vector<std::uint8_t> bytes;
  for (std::uint32_t k = 0; k < 20000; ++k) {
    const std::vector<std::uint8_t> data = Sequence(static_cast<std::uint8_t>(k), 4);
    bytes.insert(bytes.end(), data.begin(), data.end());
    text += SrecRecord(2, 4 * k, data) + breaks[k % 6];
  }
  FirmwareImage image;
  // The text, a NUL, garbage, then the text again and an end record. The NUL ends reading, so the
  // failure sits on the line after the text's last, at an offset equal to the text's length, and
  // the copy after it is never stored.
  const ReadResult read = ReadSrecText(text + "\0"s + "garbage\r\n" + text + Lines({kEnd}), image, 0);
  ASSERT_FALSE(read);
  EXPECT_EQ(read.failure()->line, platform::SplitLines(text).size() + 1);
  EXPECT_EQ(read.failure()->reason.rfind("a NUL byte at offset " + std::to_string(text.size()) + " ", 0), 0u);
  // 20000 records of 4 bytes at 4k meet end to end in one run from 0.
  EXPECT_EQ(RunsOf(image), (test::Runs{{0, bytes}}));
}

// A text whose first half, as the two-halves read cuts it (after the first line feed from
// the middle on), ends with the line `last`.
std::string FirstHalfEndingWith(std::initializer_list<std::string> first, const std::string& last,
                                std::initializer_list<std::string> second) {
  // Checks that the two-halves cut, the first line feed at or after the middle, falls just after
  // the break of last; the case lists are padded to make that hold.
  const std::string head = Lines(first) + last + "\r\n";
  const std::string text = head + Lines(second);
  EXPECT_EQ(text.find('\n', text.size() / 2) + 1, head.size()) << "the halves are too unequal: " << text;
  return text;
}

// Whatever lies where the halves meet, reading in two halves gives the failure, the
// warnings, the image and the start address of reading line by line: a count record in the
// second half counts the data records of both, a failure, an end record or a NUL byte in
// the first half leaves the second unread, and line numbers count on across the halves.
TEST(SrecReaderTest, TwoHalvesReadAsLineByLine) {
  // Each case gives a text, its expected failure and its warnings; the helper reads it in two
  // halves and line by line and compares.
  const std::string kOther = SrecRecord(1, 0x20, {4});
  const test::SplitReadCase cases[] = {
      {"CountRecordInTheSecondHalf",
       FirstHalfEndingWith({kHeader, kData}, kOther, {kData, SrecRecord(5, 3, {}), kEnd}),
       std::nullopt,
       {}},
      {"CountRecordOfTheSecondHalfAlone",
       FirstHalfEndingWith({kHeader, kData}, kOther, {kData, SrecRecord(5, 1, {}), kEnd}),
       At(5, "the S5 record counts 1 data record, but 3 came before it: records were lost"),
       {}},
      {"ASecondCountRecordLater",
       FirstHalfEndingWith({kData, kData}, kOther, {SrecRecord(6, 3, {}), kData, SrecRecord(5, 3, {})}),
       At(6, "the S5 record counts 3 data records, but 4 came before it: records were lost"),
       {}},
      {"CountRecordEndsTheFirstHalf",
       FirstHalfEndingWith({kData, kOther}, SrecRecord(5, 2, {}), {kData, SrecRecord(5, 3, {}), kEnd}),
       std::nullopt,
       {}},
      {"EndRecordEndsTheFirstHalf",
       FirstHalfEndingWith({kData, kOther}, SrecRecord(9, 0x0100, {}), {kData, "garbage", kEnd}),
       std::nullopt,
       {At(3, "this S9 record ends the file; 3 non-empty lines after it are not read")}},
      {"FailureInTheFirstHalf",
       FirstHalfEndingWith({kData, "S1"}, kOther, {SrecRecord(5, 9, {}), kEnd}),
       At(2, "the record has no count"),
       {}},
      {"FailureInTheSecondHalf",
       FirstHalfEndingWith({kData, kOther}, kData, {kOther, SrecRecord(4, 0, {1}), kEnd}),
       At(5, "record type S4 does not exist"),
       {}},
      {"NulInTheFirstHalf",
       kData + "\r\n" + "\0"s + Lines({kOther, kOther, kOther, kOther, kEnd}),
       At(2, "a NUL byte at offset 18 (0x12) ends the text before an end record"),
       {}},
      {"NulInTheSecondHalf",
       Lines({kData, kOther, kOther}) + "\0"s + Lines({kEnd}),
       At(4, "a NUL byte at offset 46 (0x2E) ends the text before an end record"),
       {}},
      {"BlankLinesAroundTheMiddle",
       FirstHalfEndingWith({kData, "", "  ", kOther}, "\t", {"", kOther, SrecRecord(5, 3, {}), kEnd}),
       std::nullopt,
       {}},
      {"BytesChangedAcrossTheHalves",
       FirstHalfEndingWith({kData}, kOther, {SrecRecord(1, 0x11, {9}), SrecRecord(7, 0x08000000, {})}),
       std::nullopt,
       {{std::nullopt, "later records give 1 byte other values than earlier ones did, in 1 range: 00000011"}}},
      {"NoEndRecord", FirstHalfEndingWith({kData}, kOther, {kData}), std::nullopt, {kNoEnd}},
  };
  for (const auto& c : cases) test::ExpectSplitReadsAsLineByLine(c, ReadSrec);
}

// A text of several MiB, as the loader reads it in two halves: the image, the count record
// near its end and a failure late in the second half, on its line.
TEST(SrecReaderTest, LargeTextsReadAsLineByLine) {
  // 16 data bytes at 0x10000 + 16k per record make the bytes one contiguous run.
  constexpr std::size_t kRecords = 150000;  // about 6.6 MiB of text
  std::vector<std::string> lines;
  std::vector<std::uint8_t> bytes;
  for (std::size_t k = 0; k < kRecords; ++k) {
    const std::vector<std::uint8_t> data = Sequence(static_cast<std::uint8_t>(k * 7), 16);
    bytes.insert(bytes.end(), data.begin(), data.end());
    lines.push_back(SrecRecord(2, static_cast<std::uint32_t>(0x10000 + 16 * k), data));
  }
  // Builds the text with badLine (1-based, 0 for none) replaced by a bare "S2", then an S6 count
  // of counted and an S8 end record with start 0x10000.
  const auto text = [&lines](std::uint32_t counted, std::size_t badLine) {
    std::string all;
    for (std::size_t k = 0; k < lines.size(); ++k) all += (k + 1 == badLine ? "S2" : lines[k]) + "\r\n";
    return all + Lines({SrecRecord(6, counted, {}), SrecRecord(8, 0x10000, {})});
  };
  // The text must reach kTwoHalvesFrom so the two-halves path is the one tested.
  ASSERT_GE(text(0, 0).size(), kTwoHalvesFrom);
  FirmwareImage image;
  const ReadResult read = test::ExpectFileReadsAsText(text(kRecords, 0), image, kTwoHalvesFrom, ReadSrec, "sound");
  ASSERT_TRUE(read);
  EXPECT_TRUE(read.warnings().empty());
  EXPECT_EQ(RunsOf(image), (test::Runs{{0x10000, bytes}}));
  EXPECT_EQ(image.startAddress(), 0x10000u);
  // A count one short fails on the S6 line, kRecords + 1, after every data line.
  EXPECT_EQ(test::ExpectFileReadsAsText(text(kRecords - 1, 0), image, kTwoHalvesFrom, ReadSrec, "miscounted").failure()->line,
            kRecords + 1);
  // Read with the default threshold, the bare S2 fails on its own line, kRecords - 5.
  EXPECT_EQ(ReadSrecText(text(kRecords, kRecords - 5), image, 0).failure(), At(kRecords - 5, "the record has no count"));
}

}  // namespace
}  // namespace duomira::image
