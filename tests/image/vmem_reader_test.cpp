/*
 * Reads a table of VMEM texts with ReadVmemText into an image that starts as BIN with fill 0xFF,
 * and checks that each text either fails with the expected line and reason or defines exactly the
 * expected runs. The image's format must read as VMEM afterwards whether or not the read
 * succeeded, and runs are compared only after a success. The cases span 8- to 64-bit words, both
 * byte orders, comments and underscores, later words overwriting earlier ones, the top of the
 * 32-bit address space and each failure reason.
 */
#include "image/vmem_reader.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "support/images.h"

namespace duomira::image {
namespace {

// One row of the table: the text, the word width and order it is read with, and either the runs it
// must define or the failure, with its line and reason, that it must report.
struct Case {
  const char* name;
  std::string text;
  VmemWords words;
  test::Runs runs;                     // what an accepted text defines
  std::optional<LoadFailure> failure;  // nullopt: read
};

// gtest prints a parameter through this, so a failing row is shown by its name rather than dumped
// field by field.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

LoadFailure At(std::uint64_t line, std::string reason) { return {line, std::move(reason)}; }

// No width is given, so the width comes from the first word's digit count: eight digits make
// 32-bit words and two make bytes, and a later word with more digits fails.
constexpr VmemWords kByFirstWord{std::nullopt, ByteOrder::kBig};

class VmemTextTest : public ::testing::TestWithParam<Case> {};

TEST_P(VmemTextTest, ReadsOrFailsWithItsReason) {
  FirmwareImage image(FileFormat::kBin);
  const ReadResult read = ReadVmemText(GetParam().text, image, 0xFF, GetParam().words);
  EXPECT_EQ(read.failure(), GetParam().failure);
  EXPECT_EQ(image.format(), FileFormat::kVmem);
  if (read) {
    EXPECT_EQ(test::RunsOf(image), GetParam().runs);
  }
}

// Word addresses are scaled by the word's byte count: @00000004 with 32-bit words starts at byte
// 0x10, @1 at byte 4, and @3 with 16-bit words at byte 6. A word with fewer digits than its width
// is zero-padded on the left, so 1 as a 16-bit word is 00 01. @3FFFFFFF times 4 is 0xFFFFFFFC, the
// last whole word, while @40000000 times 4 runs past 0xFFFFFFFF.
INSTANTIATE_TEST_SUITE_P(
    Cases, VmemTextTest,
    ::testing::Values(
        // srec_cat's -vmem layout: a comment, an address in words on every line.
        Case{"ThirtyTwoBitWordsAsSrecCatWritesThem",
             "/* http://srecord.sourceforge.net/ */\n@00000000 00010203 04050607\n@00000004 A0A1A2A3\n",
             kByFirstWord,
             {{0, {0, 1, 2, 3, 4, 5, 6, 7}}, {0x10, {0xA0, 0xA1, 0xA2, 0xA3}}},
             std::nullopt},
        Case{"BytesAsObjcopyWritesThem",
             "@00000010\r\n00 01 02 03 \r\n04\r\n",
             kByFirstWord,
             {{0x10, {0, 1, 2, 3, 4}}},
             std::nullopt},
        Case{"LittleEndianWords", "@1 0A0B0C0D\n", {32, ByteOrder::kLittle}, {{4, {0x0D, 0x0C, 0x0B, 0x0A}}}, std::nullopt},
        Case{"SixtyFourBitWords", "@2 0001020304050607\n", kByFirstWord, {{16, {0, 1, 2, 3, 4, 5, 6, 7}}}, std::nullopt},
        Case{"SixteenBitWordsGiven", "@3 1 23\n", {16, ByteOrder::kBig}, {{6, {0x00, 0x01, 0x00, 0x23}}}, std::nullopt},
        Case{"WordsFromAddressZero", "aabb ccdd\n", kByFirstWord, {{0, {0xAA, 0xBB, 0xCC, 0xDD}}}, std::nullopt},
        Case{"CommentsAndUnderscores",
             "// a memory\n@0 /* two\nlines */ 12_34 // the end\n/**/5678\n",
             kByFirstWord,
             {{0, {0x12, 0x34, 0x56, 0x78}}},
             std::nullopt},
        Case{"ALaterWordWins", "@0 11 22 33\n@1 99\n", kByFirstWord, {{0, {0x11, 0x99, 0x33}}}, std::nullopt},
        Case{"UpToTheLastAddress", "@3FFFFFFF AABBCCDD\n", kByFirstWord, {{0xFFFFFFFC, {0xAA, 0xBB, 0xCC, 0xDD}}}, std::nullopt},
        Case{"NothingAtAll", "// empty\n", kByFirstWord, {}, std::nullopt},
        Case{"AWordTooWideForTheFirst",
             "@0 12\n345\n",
             kByFirstWord,
             {},
             At(2,
                "the word 345 does not fit the words of 8 bits, which the first word's digits ask for (give the word size if "
                "they are wider)")},
        Case{"AWordTooWideForTheSizeGiven",
             "@0 1234\n",
             {8, ByteOrder::kBig},
             {},
             At(1, "the word 1234 does not fit the words of 8 bits")},
        Case{"AFirstWordWiderThan64Bits",
             "00000000000000001\n",
             kByFirstWord,
             {},
             At(1, "the first word has 17 digits, more than the 16 of a 64-bit word")},
        Case{"UnknownBits", "@0 1x\n", kByFirstWord, {}, At(1, "character 5 is 'x', an unknown bit that no byte can hold")},
        Case{"NotADigit", "@0 12\n1G\n", kByFirstWord, {}, At(2, "character 2 is 'G', not a hexadecimal digit")},
        Case{"AnAtWithoutAnAddress", "12 @ 34\n", kByFirstWord, {}, At(1, "character 4 is an '@' without an address")},
        Case{"BeyondTheAddressSpace",
             "@40000000 00000000\n",
             kByFirstWord,
             {},
             At(1, "the word at word address 1073741824 lies beyond 0xFFFFFFFF")},
        Case{"AHugeAddress",
             "@FFFFFFFFFFFFFFFF 00\n",
             kByFirstWord,
             {},
             At(1, "the word at word address 18446744073709551615 lies beyond 0xFFFFFFFF")},
        Case{"AnAddressBeyond64Bits",
             "@10000000000000000 00\n",
             kByFirstWord,
             {},
             At(1, "the number from character 2 needs more than 64 bits")},
        Case{"ACommentLeftOpen",
             "@0 00\n/* open\n11\n",
             kByFirstWord,
             {},
             At(2, "the /* comment that starts here is never closed")},
        Case{"ALoneSlash", "@0 00 /\n", kByFirstWord, {}, At(1, "character 7 is '/', not a hexadecimal digit")}));

}  // namespace
}  // namespace duomira::image
