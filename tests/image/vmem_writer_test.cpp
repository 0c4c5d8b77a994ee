#include "image/vmem_writer.h"

#include <gtest/gtest.h>

#include <string>

#include "support/hex_records.h"
#include "support/images.h"
#include "support/temp_dir.h"

namespace duomira::image {
namespace {

std::string Text(const FirmwareImage& image, VmemWords words) { return test::AsString(FormatVmemText(image, words).bytes()); }

// 16 bytes of words a line, each line with its word address; a line starts where the words
// before it leave off.
TEST(VmemWriterTest, WordsOfEachWidthAndOrder) {
  const FirmwareImage image = test::ImageOf({{0x10, test::Sequence(0, 20)}, {0x40, {0xA0, 0xA1, 0xA2, 0xA3}}});
  EXPECT_EQ(Text(image, {}),
            "@00000004 00010203 04050607 08090A0B 0C0D0E0F\r\n"
            "@00000008 10111213\r\n"
            "@00000010 A0A1A2A3\r\n");
  EXPECT_EQ(Text(image, {16, ByteOrder::kLittle}),
            "@00000008 0100 0302 0504 0706 0908 0B0A 0D0C 0F0E\r\n"
            "@00000010 1110 1312\r\n"
            "@00000020 A1A0 A3A2\r\n");
  EXPECT_EQ(Text(image, {64, ByteOrder::kBig}),
            "@00000002 0001020304050607 08090A0B0C0D0E0F\r\n"
            "@00000004 1011121300000000\r\n"
            "@00000008 A0A1A2A300000000\r\n");
  EXPECT_EQ(Text(image, {8, ByteOrder::kBig}),
            "@00000010 00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F\r\n"
            "@00000020 10 11 12 13\r\n"
            "@00000040 A0 A1 A2 A3\r\n");
  EXPECT_EQ(Text(FirmwareImage(), {}), "");
}

// A word the image defines only in part holds the fill elsewhere; two runs that share a word
// share it.
TEST(VmemWriterTest, PartWordsHoldTheFill) {
  const FirmwareImage image = test::ImageOf({{0x1, {0x11}}, {0x3, {0x33, 0x44}}, {0xFFFFFFFF, {0xEE}}}, FileFormat::kHex, 0xFF);
  EXPECT_EQ(Text(image, {32, ByteOrder::kBig}),
            "@00000000 FF11FF33 44FFFFFF\r\n"
            "@3FFFFFFF FFFFFFEE\r\n");
}

}  // namespace
}  // namespace duomira::image
