/*
 * Tests the S-record writer by comparing its output with expected lines built by SrecRecord. The
 * images come from the Intel HEX, binary and record helpers. Text and Lines turn both sides into
 * whole strings, so each check compares a complete file. The cases cover record splitting, the
 * choice of record type from the highest address, S5 and S6 count records, layout options and the
 * layouts SrecLayoutProblem refuses. They also check a read back through ReadSrecText and
 * replacing a file on disk.
 */
#include "image/srec_writer.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "image/srec_reader.h"
#include "platform/platform_error.h"
#include "support/hex_records.h"
#include "support/images.h"
#include "support/srec_records.h"
#include "support/temp_dir.h"

namespace duomira::image {
namespace {

using test::Sequence;
using test::SrecRecord;

// Every expected text starts with this S0 record: address 0, with the name's bytes as its data.
const std::string kHeader = SrecRecord(0, 0, {'D', 'u', 'o', 'm', 'i', 'r', 'a'});

// Formats with the default layout, so every use of Text expects 16-byte records, a count record
// and CRLF line ends.
std::string Text(const FirmwareImage& image) { return test::AsString(FormatSrecText(image).bytes()); }

// Puts CRLF after every line, the default line end. The LineEnd::kLf case builds its expected text
// by hand instead.
std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

TEST(SrecWriterTest, HeaderRecordsOfSixteenBytesCountAndEnd) {
  const FirmwareImage image =
      test::HexImage(test::HexText({test::DataRecord(0x0100, Sequence(0, 20)), test::DataRecord(0x0200, {7})}));
  // The 20 bytes at 0x0100 split into 16 at 0x0100 and 4 at 0x0110. The byte at 0x0200 starts its
  // own record because it is not contiguous with them. The S5 count is 3 because the header is not
  // counted, and the S9 end record carries address 0.
  EXPECT_EQ(Text(image), Lines({kHeader, SrecRecord(1, 0x0100, Sequence(0, 16)), SrecRecord(1, 0x0110, Sequence(16, 4)),
                                SrecRecord(1, 0x0200, {7}), SrecRecord(5, 3, {}), SrecRecord(9, 0, {})}));
  // An empty image still gets a header, a count of 0 and an end record.
  EXPECT_EQ(Text(FirmwareImage()), Lines({kHeader, SrecRecord(5, 0, {}), SrecRecord(9, 0, {})}));
}

// The smallest data type whose address holds the highest defined address, for the whole
// file, and the end record of that type.
TEST(SrecWriterTest, TheHighestAddressChoosesTheRecordType) {
  // start and size give the highest address, and type is the data record type expected for it. For
  // example, 16 bytes from 0xFFF0 end at 0xFFFF, which fits S1. 17 bytes reach 0x10000 and need
  // S2. 16 bytes from 0xFFFFF1 reach 0x1000000 and need S3.
  const struct {
    std::uint32_t start;
    std::size_t size;
    int type;
  } cases[] = {
      {0xFFF0, 16, 1}, {0xFFF0, 17, 2}, {0xFFFFF0, 16, 2}, {0xFFFFF1, 16, 3}, {0x08000000, 4, 3}, {0xFFFFFFF0, 16, 3},
  };
  for (const auto& c : cases) {
    const FirmwareImage image = test::BinImage(Sequence(1, c.size), c.start);
    const std::string text = Text(image);
    std::vector<std::string> expected = {kHeader};
    // Expected records hold 16 bytes each, and the last may be shorter. Their payload continues
    // Sequence(1, size) from 1 + at, so it matches the image built above.
    for (std::size_t at = 0; at < c.size; at += 16) {
      const std::size_t n = std::min<std::size_t>(16, c.size - at);
      expected.push_back(
          SrecRecord(c.type, static_cast<std::uint32_t>(c.start + at), Sequence(static_cast<std::uint8_t>(1 + at), n)));
    }
    // The count excludes the header, which is why it is size minus 1. With at most two records
    // here it always fits S5.
    expected.push_back(SrecRecord(5, static_cast<std::uint32_t>(expected.size() - 1), {}));
    // The end type pairs with the data type: S1 with S9, S2 with S8, S3 with S7.
    expected.push_back(SrecRecord(10 - c.type, 0, {}));
    EXPECT_EQ(text, Lines(expected)) << c.start << " " << c.size;
  }
}

// Above 65535 data records the count goes into an S6 record.
TEST(SrecWriterTest, CountRecordOfTheNumberOfDataRecords) {
  // 65535 records is the largest count an S5 record holds, and 65536 needs S6. The expected S8 end
  // record shows these images go out as S2 records.
  for (const std::uint32_t records : {65535u, 65536u}) {
    const FirmwareImage image = test::BinImage(std::vector<std::uint8_t>(std::size_t{records} * 16, 0x5A));
    const std::string text = Text(image);
    const std::string count = records <= 0xFFFF ? SrecRecord(5, records, {}) : SrecRecord(6, records, {});
    // Looks only for the count record directly followed by the end record, instead of building the
    // whole expected text of so many records.
    EXPECT_NE(text.find("\r\n" + count + "\r\n" + SrecRecord(8, 0, {}) + "\r\n"), std::string::npos) << records;
    FirmwareImage reread;
    // Reading the text back shows the reader accepts the S6 count and gets the same runs.
    EXPECT_TRUE(ReadSrecText(text, reread, 0)) << records;
    EXPECT_EQ(test::RunsOf(reread), test::RunsOf(image));
  }
}

TEST(SrecWriterTest, ReadsBackAsTheSameImage) {
  // The linear address records place 40 bytes at 0x0800FFF8, across a 64 KiB boundary, and one
  // byte at 0xFFFFFFFF. So the round trip needs S3 records up to the top of the address space.
  const FirmwareImage image = test::HexImage(test::HexText(
      {test::DataRecord(0x0000, Sequence(0, 255)), test::LinearAddressRecord(0x0800), test::DataRecord(0xFFF8, Sequence(3, 40)),
       test::LinearAddressRecord(0xFFFF), test::DataRecord(0xFFFF, {0xEE})}));
  FirmwareImage reread;
  ASSERT_TRUE(ReadSrecText(Text(image), reread, 0));
  EXPECT_EQ(test::RunsOf(reread), test::RunsOf(image));
}

TEST(SrecWriterTest, LayoutsOfTypeCountStartAddressAndRecords) {
  using Start = StartAddressChoice::Kind;
  FirmwareImage image = test::RecordImage({{0x0100, Sequence(0, 20)}});
  image.SetStartAddress(0x0105);
  const struct {
    const char* name;
    RecordLayout layout;
    std::vector<std::string> lines;
  } cases[] = {
      {"Default: the image's start address in the end record",
       {},
       {kHeader, SrecRecord(1, 0x0100, Sequence(0, 16)), SrecRecord(1, 0x0110, Sequence(16, 4)), SrecRecord(5, 2, {}),
        SrecRecord(9, 0x0105, {})}},
      {"S3 records without a start address",
       {.start = StartAddressChoice{Start::kNone}, .srecType = SrecType::kS3},
       {kHeader, SrecRecord(3, 0x0100, Sequence(0, 16)), SrecRecord(3, 0x0110, Sequence(16, 4)), SrecRecord(5, 2, {}),
        SrecRecord(7, 0, {})}},
      {"S2 records of 250 bytes without a count",
       {.recordBytes = 250, .srecType = SrecType::kS2, .srecCount = false},
       {kHeader, SrecRecord(2, 0x0100, Sequence(0, 20)), SrecRecord(8, 0x0105, {})}},
      {"Aligned records of 8 bytes",
       {.recordBytes = 8, .alignRecords = true},
       {kHeader, SrecRecord(1, 0x0100, Sequence(0, 8)), SrecRecord(1, 0x0108, Sequence(8, 8)),
        SrecRecord(1, 0x0110, Sequence(16, 4)), SrecRecord(5, 3, {}), SrecRecord(9, 0x0105, {})}},
      // The smallest type that holds the start address too.
      {"Given start address beyond S1",
       {.start = StartAddressChoice{Start::kGiven, 0x08000000}},
       {kHeader, SrecRecord(3, 0x0100, Sequence(0, 16)), SrecRecord(3, 0x0110, Sequence(16, 4)), SrecRecord(5, 2, {}),
        SrecRecord(7, 0x08000000, {})}},
  };
  for (const auto& c : cases) {
    // Every layout is first accepted here, so a failure in the next check means the text is wrong,
    // not that the layout was refused.
    ASSERT_EQ(SrecLayoutProblem(image, c.layout), std::nullopt) << c.name;
    EXPECT_EQ(test::AsString(FormatSrecText(image, c.layout).bytes()), Lines(c.lines)) << c.name;
  }
  // LF line ends: one byte at address 0 gives an S1 record, a count of 1 and an S9 record.
  EXPECT_EQ(test::AsString(FormatSrecText(test::BinImage({1}), {.lineEnd = LineEnd::kLf}).bytes()),
            kHeader + "\n" + SrecRecord(1, 0, {1}) + "\n" + SrecRecord(5, 1, {}) + "\n" + SrecRecord(9, 0, {}) + "\n");
}

TEST(SrecWriterTest, LayoutsThatCannotHoldTheImage) {
  using Start = StartAddressChoice::Kind;
  FirmwareImage started = test::BinImage({1});
  // A start address of 0x10000 does not fit S1's 16-bit address, so the default layout picks S2.
  // The first case's message therefore names an S2 record.
  started.SetStartAddress(0x10000);
  const struct {
    const FirmwareImage& image;
    RecordLayout layout;
    std::string problem;
  } cases[] = {
      {started, {.recordBytes = 0}, "an S2 record holds 1 to 251 data bytes, not 0"},
      {started, {.recordBytes = 251, .srecType = SrecType::kS3}, "an S3 record holds 1 to 250 data bytes, not 251"},
      {started,
       {.recordBytes = 253, .start = StartAddressChoice{Start::kNone}},
       "an S1 record holds 1 to 252 data bytes, not 253"},
      {started, {.srecType = SrecType::kS1}, "the end record of S1 records holds up to 0000FFFF, not the start address 00010000"},
      {test::BinImage({1, 2}, 0xFFFFFF),
       {.srecType = SrecType::kS2},
       "S2 records reach up to 00FFFFFF; the image reaches 01000000"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SrecLayoutProblem(c.image, c.layout), c.problem);
    // The writer refuses such a layout itself, whatever its caller checked.
    EXPECT_THROW(FormatSrecText(c.image, c.layout), std::invalid_argument) << c.problem;
  }
  // 252 bytes in S1 is accepted once the start address is dropped, so the limit is inclusive.
  EXPECT_EQ(SrecLayoutProblem(started, {.recordBytes = 252, .start = StartAddressChoice{Start::kNone}}), std::nullopt);
}

TEST(SrecWriterTest, SaveSrecFileReplacesTheFileWhole) {
  test::TempDir dir;
  const FirmwareImage image = test::BinImage({1, 2, 3}, 0x20);
  // The file first holds "old". After saving it must hold exactly the formatted text, so the old
  // content is replaced, not appended to.
  const std::string file = dir.Write("fw.s19", "old");
  SaveSrecFile(image, file);
  EXPECT_EQ(test::ReadFile(file), Text(image));
  EXPECT_THROW(SaveSrecFile(image, dir.File("missing/fw.s19")), platform::PlatformError);
  // After the failed save into a missing directory, the directory still holds only the original
  // file.
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"fw.s19"});
}

}  // namespace
}  // namespace duomira::image
