#include "image/bin_writer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "image/hex_reader.h"
#include "platform/platform_error.h"
#include "support/hex_records.h"
#include "support/mapped_image.h"
#include "support/temp_dir.h"

namespace duomira::image {
namespace {

TEST(BinWriterTest, WritesFromAddressZeroWithTheFillBelowAndInGaps) {
  test::TempDir dir;
  const std::string source = test::HexText({test::DataRecord(0x0004, {1, 2}), test::DataRecord(0x0008, {3})});
  for (const std::uint8_t fill : {0x00, 0xFF}) {
    TFirmwareImage image;
    ASSERT_TRUE(ReadHexText(source, image, fill));
    SaveBinFile(image, dir.File("out.bin"));
    const char f = static_cast<char>(fill);
    EXPECT_EQ(test::ReadFile(dir.File("out.bin")), std::string({f, f, f, f, 1, 2, f, f, 3}));
  }
}

TEST(BinWriterTest, AnImageWithoutBytesGivesAnEmptyFile) {
  test::TempDir dir;
  TFirmwareImage image;
  ASSERT_TRUE(ReadHexText(test::HexText({test::kEndRecord}), image, 0));
  const std::string target = dir.Write("out.bin", "old");
  SaveBinFile(image, target);
  EXPECT_EQ(test::ReadFile(target), "");
}

TEST(BinWriterTest, ACreateErrorNamesTheFile) {
  test::TempDir dir;
  TFirmwareImage image;
  try {
    SaveBinFile(image, dir.File("missing/out.bin"));
    FAIL();
  } catch (const platform::PlatformError& error) {
    EXPECT_EQ(error.what(), "Cannot create file " + dir.File("missing/out.bin"));
  }
}

TEST(BinWriterTest, AFileCutShortBeforeOrWhileItIsWrittenLeavesTheTarget) {
  for (const bool readBefore : {false, true}) {
    test::TempDir dir;
    const std::string name = dir.Write("fw.bin", std::string(100000, 'x'));
    const TFirmwareImage mapped = test::MappedBinImage(name);
    ASSERT_EQ(::truncate(name.c_str(), 0), 0);
    // A read from the image meets the loss at once; otherwise the write does.
    if (readBefore) {
      EXPECT_EQ(mapped.Data[50000], 0);
    }
    const std::string target = dir.Write("out.bin", "old");
    EXPECT_THROW(SaveBinFile(mapped, target), platform::PlatformError) << readBefore;
    EXPECT_EQ(test::ReadFile(target), "old");
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"fw.bin", "out.bin"}));
  }
}

}  // namespace
}  // namespace duomira::image
