/*
 * Tests the hex dump writer: WriteHexDump writes an image into a memory text sink as rows of 16
 * bytes aligned to 16, with hex on the left and the printable characters on the right. Whole rows
 * without any defined byte are folded into a single line that names the gap's range and size. Dump
 * captures that text, and kImage holds three runs with a gap of nearly 64 KiB between the last
 * two.
 */
#include "image/hex_dump_writer.h"

#include <gtest/gtest.h>

#include <string>

#include "image/row_layout.h"
#include "platform/memory_text_sink.h"
#include "support/hex_records.h"
#include "support/images.h"

namespace duomira::image {
namespace {

// A given range limits which addresses show; nullopt dumps the whole image.
std::string Dump(const FirmwareImage& image, std::optional<AddressRange> range = std::nullopt) {
  platform::MemoryTextSink text;
  WriteHexDump(image, text, range);
  return std::string(text.Text());
}

const FirmwareImage kImage =
    test::ImageOf({{0x08000004, {'H', 'i', 0x00, 0x7F, 0x80}}, {0x08000010, test::Sequence(0x41, 17)}, {0x08010000, {0xFF}}});

// Rows of 16 aligned to 16, blanks where nothing is defined, whole rows without a byte
// folded as the side-by-side view folds them.
TEST(HexDumpWriterTest, RowsAndFoldedGaps) {
  // The folded gap runs from 08000030 to 0800FFFF, which is 0xFFD0 = 65488 bytes and prints as
  // 64.0 KiB.
  EXPECT_EQ(Dump(kImage),
            "08000000              48 69 00 7F  80                       |    Hi...       |\n"
            "08000010  41 42 43 44 45 46 47 48  49 4A 4B 4C 4D 4E 4F 50  |ABCDEFGHIJKLMNOP|\n"
            "08000020  51                                                |Q               |\n"
            "未定义 08000030–0800FFFF（64.0 KiB）\n"
            "08010000  FF                                                |.               |\n");
  EXPECT_EQ(Dump(FirmwareImage()), "");
}

TEST(HexDumpWriterTest, ARangeShowsOnlyItsAddresses) {
  EXPECT_EQ(Dump(kImage, AddressRange{0x08000006, 0x08000011}),
            "08000000                    00 7F  80                       |      ...       |\n"
            "08000010  41 42                                             |AB              |\n");
  // A range that covers only undefined rows prints nothing, not even a folded line.
  EXPECT_EQ(Dump(kImage, AddressRange{0x08000030, 0x0800FFFF}), "");
  const FirmwareImage top = test::ImageOf({{0, {1}}, {0xFFFFFFFF, {2}}});
  // The gap 00000010–FFFFFFEF is 0xFFFFFFE0 bytes, just under 2^32, and prints as 4.0 GiB.
  EXPECT_EQ(Dump(top),
            "00000000  01                                                |.               |\n"
            "未定义 00000010–FFFFFFEF（4.0 GiB）\n"
            "FFFFFFF0                                                02  |               .|\n");
}

TEST(HexDumpWriterTest, SizesOfFoldedRows) {
  // SizeText prints whole values without a fraction, while 1536 KiB becomes 1.5 MiB.
  EXPECT_EQ(SizeText(512), "512 字节");
  EXPECT_EQ(SizeText(65536), "64 KiB");
  EXPECT_EQ(SizeText(1536 * 1024), "1.5 MiB");
  EXPECT_EQ(SizeText(std::uint64_t{4} << 30), "4 GiB");
}

}  // namespace
}  // namespace duomira::image
