/*
 * Tests the Intel HEX writer: FormatHexText turns a FirmwareImage into record text under a
 * RecordLayout, HexLayoutProblem checks whether a layout can hold an image, and SaveHexFile writes
 * the text to a file. Images come either from HEX text through the reader helpers or from raw
 * bytes as BIN images. Most tests compare the output line by line with records built by the
 * support helpers. Round-trip tests read the output back and compare the address range and the
 * runs of defined bytes. The file tests use temporary directories and check that a failed save
 * leaves the old target and no extra entries.
 */
#include "image/hex_writer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <random>
#include <string>
#include <vector>

#include "image/hex_reader.h"
#include "platform/platform_error.h"
#include "platform/text_lines.h"
#include "support/hex_records.h"
#include "support/images.h"
#include "support/mapped_image.h"
#include "support/temp_dir.h"

namespace duomira::image {
namespace {

using test::DataRecord;
using test::HexText;
using test::kEndRecord;
using test::Sequence;

using test::BinImage;
using test::HexImage;

// Renders with the default layout and keeps the line ends, so CRLF endings are part of what the
// tests compare.
std::string Text(const FirmwareImage& image) { return test::AsString(FormatHexText(image).bytes()); }

// The views from SplitLines point into the local text, so they are copied into strings before that
// text goes out of scope.
std::vector<std::string> Lines(const FirmwareImage& image) {
  const std::string text = Text(image);
  const auto views = platform::SplitLines(text);
  return std::vector<std::string>(views.begin(), views.end());
}

// The four bytes at 0xFFFE reach 0x10001, yet the default layout writes them as one record in the
// segment where they start. The next record, at 0x10010, needs the linear address record for
// segment 1.
TEST(HexWriterTest, KeepsARunAcross64KiBInOneRecord) {
  const FirmwareImage image = HexImage(HexText(
      {DataRecord(0xFFFE, {0x12, 0x34, 0x56, 0x78}), test::LinearAddressRecord(1), DataRecord(0x0010, {0x9A}), kEndRecord}));
  // Checksum of the first record: 04+FF+FE+00+12+34+56+78 = 0x315; its low byte 0x15 negated gives
  // 0xEB.
  EXPECT_EQ(Text(image), ":04FFFE0012345678EB\r\n:020000040001F9\r\n:010010009A55\r\n:00000001FF\r\n");
}

TEST(HexWriterTest, BinImageInRecordsOf16FromAddressZero) {
  // 0x10005 bytes: 4096 full records cover 0x0000 to 0xFFFF, then one address record for segment
  // 1, one 5-byte record and the end record, which gives 4096 + 3 lines.
  const std::vector<std::string> lines = Lines(BinImage(Sequence(0, 0x10005)));
  ASSERT_EQ(lines.size(), 4096u + 3);
  EXPECT_EQ(lines[0].substr(0, 9), ":10000000");
  EXPECT_EQ(lines[4095].substr(0, 9), ":10FFF000");
  EXPECT_EQ(lines[4096], ":020000040001F9");
  EXPECT_EQ(lines[4097], ":050000000001020304F1");
  EXPECT_EQ(lines[4098], ":00000001FF");

  // Any BIN image of 1 to 16 bytes fits in a single data record, followed only by the end record.
  for (std::size_t size = 1; size <= 16; ++size) {
    const std::vector<std::string> small = Lines(BinImage(std::vector<std::uint8_t>(size, 0xFF)));
    ASSERT_EQ(small.size(), 2u) << size;
    EXPECT_EQ(small[0], DataRecord(0, std::vector<std::uint8_t>(size, 0xFF)));
  }
}

// Overlapping records are merged, with the later bytes winning: 0xAA to 0xCC replace 8 to 10. The
// output is sorted by address and split at gaps and every 16 bytes.
TEST(HexWriterTest, HexImageWritesRunsOfUsedBytesOnly) {
  const struct {
    const char* name;
    std::string source;
    std::vector<std::string> lines;
  } cases[] = {
      {"RunOf20At3",
       HexText({DataRecord(0x0003, Sequence(0, 20))}),
       {DataRecord(0x0003, Sequence(0, 16)), DataRecord(0x0013, Sequence(16, 4)), kEndRecord}},
      {"GapOfOneByte",
       HexText({DataRecord(0x0000, {1}), DataRecord(0x0002, {3})}),
       {DataRecord(0x0000, {1}), DataRecord(0x0002, {3}), kEndRecord}},
      {"BackwardsAndOverlapping",
       HexText({DataRecord(0x0020, Sequence(0x20, 8)), DataRecord(0x0000, Sequence(0, 16)),
                DataRecord(0x0008, {0xAA, 0xBB, 0xCC}), DataRecord(0x0010, Sequence(0x10, 16))}),
       {DataRecord(0x0000, {0, 1, 2, 3, 4, 5, 6, 7, 0xAA, 0xBB, 0xCC, 11, 12, 13, 14, 15}),
        DataRecord(0x0010, Sequence(0x10, 16)), DataRecord(0x0020, Sequence(0x20, 8)), kEndRecord}},
      {"StartAt0x08000000",
       HexText({test::LinearAddressRecord(0x0800), DataRecord(0x0000, {0xAB})}),
       {":020000040800F2", DataRecord(0x0000, {0xAB}), kEndRecord}},
      // Segments in which no record starts are not announced.
      {"SkipsEmptySegments",
       HexText({DataRecord(0x0000, {1}), test::LinearAddressRecord(3), DataRecord(0x0000, {2})}),
       {DataRecord(0x0000, {1}), test::LinearAddressRecord(3), DataRecord(0x0000, {2}), kEndRecord}},
      {"NoDataRecords", HexText({kEndRecord}), {kEndRecord}},
  };
  for (const auto& c : cases) EXPECT_EQ(Lines(HexImage(c.source)), c.lines) << c.name;
}

// Only defined bytes are written, so the gap between 0x0012 and 0x0020 never shows up and the fill
// value cannot change the text.
TEST(HexWriterTest, TheFillValueOnlyMattersForBin) {
  const std::string source = HexText({DataRecord(0x0010, {1, 2}), DataRecord(0x0020, {3})});
  EXPECT_EQ(Text(HexImage(source, 0x00)), Text(HexImage(source, 0xFF)));
}

TEST(HexWriterTest, AnEmptyBinImageWritesTheEndRecordAlone) {
  EXPECT_EQ(Text(BinImage({})), ":00000001FF\r\n");
  // With no bytes there is no segment to announce, even for a base above 64 KiB.
  EXPECT_EQ(Text(BinImage({}, 0x08000000)), ":00000001FF\r\n");
}

// A BIN image at a base writes records aligned to its base, announced in its segment;
// bytes at both ends of the address space are written where they are.
TEST(HexWriterTest, ImagesAnywhereInThe32BitSpace) {
  // The base 0x08000004 needs segment 0x0800. The address record checksum is 02+04+08 = 0x0E,
  // negated 0xF2. Records start at the base rather than at a multiple of 16.
  EXPECT_EQ(Lines(BinImage(Sequence(0, 20), 0x08000004)),
            (std::vector<std::string>{":020000040800F2", DataRecord(0x0004, Sequence(0, 16)), DataRecord(0x0014, Sequence(16, 4)),
                                      kEndRecord}));
  // Bytes at 0x00000000 and at 0xFFFFFFF8 to 0xFFFFFFFF test both ends of the 32-bit space.
  const FirmwareImage ends =
      HexImage(HexText({DataRecord(0, {7}), test::LinearAddressRecord(0xFFFF), DataRecord(0xFFF8, Sequence(0, 8))}));
  EXPECT_EQ(Lines(ends), (std::vector<std::string>{DataRecord(0, {7}), test::LinearAddressRecord(0xFFFF),
                                                   DataRecord(0xFFF8, Sequence(0, 8)), kEndRecord}));
}

// Writing and reading back keeps the defined bytes and the address range, whatever the
// layout of the source.
TEST(HexWriterTest, ReadingTheOutputBackGivesTheSameImage) {
  // A fixed seed makes any failing round repeatable.
  std::mt19937 random(42);
  for (int round = 0; round < 40; ++round) {
    std::string source;
    const int records = 1 + static_cast<int>(random() % 30);
    for (int r = 0; r < records; ++r) {
      // About one record in four is preceded by a segment of 0 to 3, so records land in the first
      // 256 KiB, out of order and often overlapping.
      if (random() % 4 == 0) source += test::LinearAddressRecord(static_cast<std::uint16_t>(random() % 4)) + "\r\n";
      // Record lengths are 1 to 255 bytes, the full range a HEX record allows.
      std::vector<std::uint8_t> data(1 + random() % 255);
      for (auto& b : data) b = static_cast<std::uint8_t>(random());
      source += DataRecord(static_cast<std::uint16_t>(random()), data) + "\r\n";
    }
    const FirmwareImage original = HexImage(source);
    // Comparing the range and the runs of defined bytes shows the writer neither drops nor adds
    // bytes. That makes the fill value used to read back irrelevant.
    const FirmwareImage copy = HexImage(Text(original), 0x00);
    ASSERT_EQ(copy.range(), original.range());
    ASSERT_EQ(test::RunsOf(copy), test::RunsOf(original)) << round;
  }
  // A BIN image comes back with every byte defined.
  const FirmwareImage bin = BinImage(Sequence(7, 1000));
  // Every byte of a BIN image is defined, so reading its HEX output back must give one run
  // covering the same bytes.
  const FirmwareImage fromBin = HexImage(Text(bin));
  EXPECT_EQ(test::RunsOf(fromBin), test::RunsOf(bin));
}

// Same as the single-argument Lines, but with an explicit layout.
std::vector<std::string> Lines(const FirmwareImage& image, const RecordLayout& layout) {
  const std::string text = test::AsString(FormatHexText(image, layout).bytes());
  const auto views = platform::SplitLines(text);
  return std::vector<std::string>(views.begin(), views.end());
}

// 20 bytes from 0xFFF8 across the first 64 KiB boundary, 3 bytes at 0x10023; start 0x12345.
FirmwareImage AcrossTheFirstBoundary() {
  // Places 20 bytes from 0xFFF8 (so 12 of them are past 0x10000) and 3 bytes at 0x10023, leaving a
  // gap.
  FirmwareImage image = test::RecordImage({{0xFFF8, Sequence(0, 20)}, {0x10023, {0xA, 0xB, 0xC}}});
  image.SetStartAddress(0x12345);
  return image;
}

// In the 3-byte aligned case, 0xFFF8 = 3*21842 + 2, so the first record holds one byte to reach
// 0xFFF9. A record then crosses the boundary at 0xFFFF. The next one starts at 0x10002, a multiple
// of 3, so alignment follows the full address.
TEST(HexWriterTest, LayoutsOfRecordLengthAlignmentAddressingAndStartAddress) {
  using Start = StartAddressChoice::Kind;
  const std::string linear1 = test::LinearAddressRecord(1);
  const std::string segment1000 = test::SegmentAddressRecord(0x1000);
  const struct {
    const char* name;
    RecordLayout layout;
    std::vector<std::string> lines;
  } cases[] = {
      {"Default",
       {},
       {DataRecord(0xFFF8, Sequence(0, 16)), linear1, DataRecord(0x0008, Sequence(16, 4)), DataRecord(0x0023, {0xA, 0xB, 0xC}),
        kEndRecord}},
      {"Records of 32 bytes, one across the boundary",
       {.recordBytes = 32},
       {DataRecord(0xFFF8, Sequence(0, 20)), linear1, DataRecord(0x0023, {0xA, 0xB, 0xC}), kEndRecord}},
      {"Aligned records of 8 bytes",
       {.recordBytes = 8, .alignRecords = true},
       {DataRecord(0xFFF8, Sequence(0, 8)), linear1, DataRecord(0x0000, Sequence(8, 8)), DataRecord(0x0008, Sequence(16, 4)),
        DataRecord(0x0023, {0xA, 0xB, 0xC}), kEndRecord}},
      {"Aligned records of 3 bytes",
       {.recordBytes = 3, .alignRecords = true},
       {DataRecord(0xFFF8, {0}), DataRecord(0xFFF9, {1, 2, 3}), DataRecord(0xFFFC, {4, 5, 6}), DataRecord(0xFFFF, {7, 8, 9}),
        linear1, DataRecord(0x0002, {10, 11, 12}), DataRecord(0x0005, {13, 14, 15}), DataRecord(0x0008, {16, 17, 18}),
        DataRecord(0x000B, {19}), DataRecord(0x0023, {0xA, 0xB, 0xC}), kEndRecord}},
      {"Segment addressing ends records at 64 KiB",
       {.recordBytes = 32, .hexAddressing = HexAddressing::kSegment},
       {DataRecord(0xFFF8, Sequence(0, 8)), segment1000, DataRecord(0x0000, Sequence(8, 12)), DataRecord(0x0023, {0xA, 0xB, 0xC}),
        kEndRecord}},
      {"Kept start address, linear",
       {.start = StartAddressChoice{Start::kKeep}},
       {DataRecord(0xFFF8, Sequence(0, 16)), linear1, DataRecord(0x0008, Sequence(16, 4)), DataRecord(0x0023, {0xA, 0xB, 0xC}),
        test::HexRecord(0x05, 0, {0x00, 0x01, 0x23, 0x45}), kEndRecord}},
      {"Given start address, segment",
       {.start = StartAddressChoice{Start::kGiven, 0xF1234}, .hexAddressing = HexAddressing::kSegment},
       {DataRecord(0xFFF8, Sequence(0, 8)), segment1000, DataRecord(0x0000, Sequence(8, 12)), DataRecord(0x0023, {0xA, 0xB, 0xC}),
        test::HexRecord(0x03, 0, {0xF0, 0x00, 0x12, 0x34}), kEndRecord}},
      {"No start address",
       {.start = StartAddressChoice{Start::kNone}},
       {DataRecord(0xFFF8, Sequence(0, 16)), linear1, DataRecord(0x0008, Sequence(16, 4)), DataRecord(0x0023, {0xA, 0xB, 0xC}),
        kEndRecord}},
  };
  // The segment record 0x1000 stands for base 0x10000, since segment values are shifted left by 4.
  // Start 0xF1234 is written as F000:1234 because 0xF000*16 + 0x1234 = 0xF1234.
  for (const auto& c : cases) {
    const FirmwareImage image = AcrossTheFirstBoundary();
    // Layouts are checked first, so a rejected layout fails here rather than as a mismatch of
    // lines.
    ASSERT_EQ(HexLayoutProblem(image, c.layout), std::nullopt) << c.name;
    EXPECT_EQ(Lines(image, c.layout), c.lines) << c.name;
    // Every layout reads back as the same bytes.
    EXPECT_EQ(test::RunsOf(HexImage(test::AsString(FormatHexText(image, c.layout).bytes()))), test::RunsOf(image)) << c.name;
  }
  // LineEnd::kLf ends every line, including the end record, with a bare LF.
  EXPECT_EQ(test::AsString(FormatHexText(BinImage({1}), {.lineEnd = LineEnd::kLf}).bytes()),
            DataRecord(0, {1}) + "\n" + kEndRecord + "\n");
}

// Extended segment addressing reaches only 20 bits. Two bytes from 0xFFFFF put the last one at
// 0x100000, which is out of range. Two bytes from 0xFFFFE end at 0xFFFFF and pass.
TEST(HexWriterTest, LayoutsThatCannotHoldTheImage) {
  using Start = StartAddressChoice::Kind;
  const RecordLayout segment{.hexAddressing = HexAddressing::kSegment};
  const struct {
    FirmwareImage image;
    RecordLayout layout;
    std::string problem;
  } cases[] = {
      {BinImage({1}), {.recordBytes = 0}, "a HEX record holds 1 to 255 data bytes, not 0"},
      {BinImage({1}), {.recordBytes = 256}, "a HEX record holds 1 to 255 data bytes, not 256"},
      {BinImage({1, 2}, 0xFFFFF), segment, "extended segment addresses reach up to 000FFFFF; the image reaches 00100000"},
      {BinImage({1}),
       {.start = StartAddressChoice{Start::kGiven, 0x100000}, .hexAddressing = HexAddressing::kSegment},
       "a start segment address record reaches up to 000FFFFF, not the start address 00100000"},
  };
  for (const auto& c : cases) EXPECT_EQ(HexLayoutProblem(c.image, c.layout), c.problem);
  EXPECT_EQ(HexLayoutProblem(BinImage({1, 2}, 0xFFFFE), segment), std::nullopt);
  // 255 is the largest record length accepted, one below the rejected 256.
  EXPECT_EQ(HexLayoutProblem(BinImage({1}), {.recordBytes = 255}), std::nullopt);
}

// The file gets exactly the bytes FormatHexText produces. A missing directory makes the save throw
// PlatformError.
TEST(HexWriterTest, SaveHexFileWritesTheText) {
  test::TempDir dir;
  const FirmwareImage image = BinImage({1, 2, 3});
  SaveHexFile(image, dir.File("out.hex"));
  EXPECT_EQ(test::ReadFile(dir.File("out.hex")), Text(image));
  EXPECT_THROW(SaveHexFile(image, dir.File("missing/out.hex")), platform::PlatformError);
}

TEST(HexWriterTest, AFileCutShortWhileItIsWrittenAsHexIsAReadError) {
  // The test depends on the BIN image referring to mapped file pages, so it is skipped where files
  // are read into memory.
  if (!test::kFilesAreMapped) GTEST_SKIP() << test::kFilesAreRead;
  test::TempDir dir;
  const std::string name = dir.Write("fw.bin", std::string(100000, 'x'));
  const FirmwareImage mapped = test::MappedBinImage(name);
  // Truncating after mapping removes the bytes the image refers to before the writer reads them.
  ASSERT_EQ(::truncate(name.c_str(), 0), 0);
  const std::string target = dir.Write("out.hex", "old");
  try {
    SaveHexFile(mapped, target);
    FAIL() << "no error";
  } catch (const platform::PlatformError& error) {
    EXPECT_STREQ(error.what(), "Stream read error");
  }
  // The failed save must leave the existing target unchanged.
  EXPECT_EQ(test::ReadFile(target), "old");
  // No temporary file may be left next to the target.
  EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"fw.bin", "out.hex"}));
}

TEST(HexWriterTest, SaveHexFileWritesLargeTextsBlockByBlockIntact) {
  // About 1.7 MiB of text, which the file receives in several blocks.
  test::TempDir dir;
  std::vector<std::uint8_t> bytes(600000);
  // Adding a >> 9 changes the pattern every 512 bytes, so identical blocks cannot hide a misplaced
  // one. 600000 bytes make 37500 records of 45 characters each, including CRLF.
  for (std::size_t a = 0; a < bytes.size(); ++a) bytes[a] = static_cast<std::uint8_t>(a * 13 + (a >> 9));
  const FirmwareImage image = BinImage(bytes);
  SaveHexFile(image, dir.File("out.hex"));
  EXPECT_EQ(test::ReadFile(dir.File("out.hex")), Text(image));
}

}  // namespace
}  // namespace duomira::image
