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
#include "support/mapped_image.h"
#include "support/temp_dir.h"

namespace duomira::image {
namespace {

using test::DataRecord;
using test::HexText;
using test::kEndRecord;
using test::Sequence;

TFirmwareImage HexImage(const std::string& text, std::uint8_t fill = 0xFF) {
  TFirmwareImage image;
  EXPECT_TRUE(ReadHexText(text, image, fill));
  return image;
}

TFirmwareImage BinImage(const std::vector<std::uint8_t>& bytes) {
  TFirmwareImage image;
  image.Data.resize(bytes.size());
  std::copy(bytes.begin(), bytes.end(), image.Data.data());
  image.MinAddr = 0;
  image.MaxAddr = static_cast<std::uint32_t>(bytes.size() - 1);
  image.Kind = ikBin;
  return image;
}

std::string Text(const TFirmwareImage& image) { return test::AsString(FormatHexText(image).bytes()); }

std::vector<std::string> Lines(const TFirmwareImage& image) {
  const std::string text = Text(image);
  const auto views = platform::SplitLines(text);
  return std::vector<std::string>(views.begin(), views.end());
}

TEST(HexWriterTest, KeepsARunAcross64KiBInOneRecord) {
  const TFirmwareImage image =
      HexImage(HexText({DataRecord(0xFFFE, {0x12, 0x34, 0x56, 0x78}), test::LinearAddressRecord(1),
                        DataRecord(0x0010, {0x9A}), kEndRecord}));
  EXPECT_EQ(Text(image), ":04FFFE0012345678EB\r\n:020000040001F9\r\n:010010009A55\r\n:00000001FF\r\n");
}

TEST(HexWriterTest, BinImageInRecordsOf16FromAddressZero) {
  const std::vector<std::string> lines = Lines(BinImage(Sequence(0, 0x10005)));
  ASSERT_EQ(lines.size(), 4096u + 3);
  EXPECT_EQ(lines[0].substr(0, 9), ":10000000");
  EXPECT_EQ(lines[4095].substr(0, 9), ":10FFF000");
  EXPECT_EQ(lines[4096], ":020000040001F9");
  EXPECT_EQ(lines[4097], ":050000000001020304F1");
  EXPECT_EQ(lines[4098], ":00000001FF");

  for (std::size_t size = 1; size <= 16; ++size) {
    const std::vector<std::string> small = Lines(BinImage(std::vector<std::uint8_t>(size, 0xFF)));
    ASSERT_EQ(small.size(), 2u) << size;
    EXPECT_EQ(small[0], DataRecord(0, std::vector<std::uint8_t>(size, 0xFF)));
  }
}

TEST(HexWriterTest, HexImageWritesRunsOfUsedBytesOnly) {
  const struct {
    const char* name;
    std::string source;
    std::vector<std::string> lines;
  } cases[] = {
      {"RunOf20At3", HexText({DataRecord(0x0003, Sequence(0, 20))}),
       {DataRecord(0x0003, Sequence(0, 16)), DataRecord(0x0013, Sequence(16, 4)), kEndRecord}},
      {"GapOfOneByte", HexText({DataRecord(0x0000, {1}), DataRecord(0x0002, {3})}),
       {DataRecord(0x0000, {1}), DataRecord(0x0002, {3}), kEndRecord}},
      {"BackwardsAndOverlapping",
       HexText({DataRecord(0x0020, Sequence(0x20, 8)), DataRecord(0x0000, Sequence(0, 16)), DataRecord(0x0008, {0xAA, 0xBB, 0xCC}),
                DataRecord(0x0010, Sequence(0x10, 16))}),
       {DataRecord(0x0000, {0, 1, 2, 3, 4, 5, 6, 7, 0xAA, 0xBB, 0xCC, 11, 12, 13, 14, 15}), DataRecord(0x0010, Sequence(0x10, 16)),
        DataRecord(0x0020, Sequence(0x20, 8)), kEndRecord}},
      {"StartAt0x08000000", HexText({test::LinearAddressRecord(0x0800), DataRecord(0x0000, {0xAB})}),
       {":020000040800F2", DataRecord(0x0000, {0xAB}), kEndRecord}},
      // Segments in which no record starts are not announced.
      {"SkipsEmptySegments",
       HexText({DataRecord(0x0000, {1}), test::LinearAddressRecord(3), DataRecord(0x0000, {2})}),
       {DataRecord(0x0000, {1}), test::LinearAddressRecord(3), DataRecord(0x0000, {2}), kEndRecord}},
      {"NoDataRecords", HexText({kEndRecord}), {kEndRecord}},
  };
  for (const auto& c : cases) EXPECT_EQ(Lines(HexImage(c.source)), c.lines) << c.name;
}

TEST(HexWriterTest, TheFillValueOnlyMattersForBin) {
  const std::string source = HexText({DataRecord(0x0010, {1, 2}), DataRecord(0x0020, {3})});
  EXPECT_EQ(Text(HexImage(source, 0x00)), Text(HexImage(source, 0xFF)));
}

TEST(HexWriterTest, AnEmptyBinImageWritesTheEndRecordAlone) {
  TFirmwareImage empty;
  empty.MinAddr = 0;
  empty.MaxAddr = 0xFFFFFFFF;
  empty.Kind = ikBin;
  EXPECT_EQ(Text(empty), ":00000001FF\r\n");
}

// Writing and reading back keeps the defined bytes and the address range, whatever the
// layout of the source.
TEST(HexWriterTest, ReadingTheOutputBackGivesTheSameImage) {
  std::mt19937 random(42);
  for (int round = 0; round < 40; ++round) {
    std::string source;
    const int records = 1 + static_cast<int>(random() % 30);
    for (int r = 0; r < records; ++r) {
      if (random() % 4 == 0) source += test::LinearAddressRecord(static_cast<std::uint16_t>(random() % 4)) + "\r\n";
      std::vector<std::uint8_t> data(1 + random() % 255);
      for (auto& b : data) b = static_cast<std::uint8_t>(random());
      source += DataRecord(static_cast<std::uint16_t>(random()), data) + "\r\n";
    }
    const TFirmwareImage original = HexImage(source);
    const TFirmwareImage copy = HexImage(Text(original), 0x00);
    ASSERT_EQ(copy.MinAddr, original.MinAddr);
    ASSERT_EQ(copy.MaxAddr, original.MaxAddr);
    ASSERT_EQ(test::AsString(copy.Used.bytes()), test::AsString(original.Used.bytes()));
    for (std::size_t a = 0; a < original.Used.size(); ++a) {
      if (original.Used[a] != 0) {
        ASSERT_EQ(copy.Data[a], original.Data[a]) << round << " " << a;
      }
    }
  }
  // A BIN image comes back with every byte in use.
  const TFirmwareImage bin = BinImage(Sequence(7, 1000));
  const TFirmwareImage fromBin = HexImage(Text(bin));
  EXPECT_EQ(test::AsString(fromBin.Data.bytes()), test::AsString(bin.Data.bytes()));
  EXPECT_EQ(test::AsString(fromBin.Used.bytes()), std::string(1000, '\1'));
}

TEST(HexWriterTest, SaveHexFileWritesTheText) {
  test::TempDir dir;
  const TFirmwareImage image = BinImage({1, 2, 3});
  SaveHexFile(image, dir.File("out.hex"));
  EXPECT_EQ(test::ReadFile(dir.File("out.hex")), Text(image));
  EXPECT_THROW(SaveHexFile(image, dir.File("missing/out.hex")), platform::PlatformError);
}

TEST(HexWriterTest, AFileCutShortWhileItIsWrittenAsHexIsAReadError) {
  test::TempDir dir;
  const std::string name = dir.Write("fw.bin", std::string(100000, 'x'));
  const TFirmwareImage mapped = test::MappedBinImage(name);
  ASSERT_EQ(::truncate(name.c_str(), 0), 0);
  const std::string target = dir.Write("out.hex", "old");
  try {
    SaveHexFile(mapped, target);
    FAIL() << "no error";
  } catch (const platform::PlatformError& error) {
    EXPECT_STREQ(error.what(), "Stream read error");
  }
  EXPECT_EQ(test::ReadFile(target), "old");
  EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"fw.bin", "out.hex"}));
}

TEST(HexWriterTest, SaveHexFileWritesLargeTextsBlockByBlockIntact) {
  // About 1.7 MiB of text, which the file receives in several blocks.
  test::TempDir dir;
  std::vector<std::uint8_t> bytes(600000);
  for (std::size_t a = 0; a < bytes.size(); ++a) bytes[a] = static_cast<std::uint8_t>(a * 13 + (a >> 9));
  const TFirmwareImage image = BinImage(bytes);
  SaveHexFile(image, dir.File("out.hex"));
  EXPECT_EQ(test::ReadFile(dir.File("out.hex")), Text(image));
}

}  // namespace
}  // namespace duomira::image
