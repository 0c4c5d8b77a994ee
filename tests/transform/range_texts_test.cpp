/*
 * Tests for ParseRangeOperations, which turns the texts of a RangeTexts into a RangeOperations,
 * and for ParseSize, which reads sizes with optional K, M or G units. On failure, operations is
 * empty and error names the operation and quotes the offending text.
 */
#include "transform/range_texts.h"

#include <gtest/gtest.h>

#include <string>

namespace duomira::transform {
namespace {

TEST(RangeTextsTest, EveryOperationFromItsText) {
  // One crop string may hold several comma-separated ranges, and numbers may omit 0x. A length of
  // 100 is hexadecimal, so 08010000+100 ends at 0x080100FF. A fill without "=" keeps no byte of
  // its own.
  const RangeTexts texts{{"0x08000000..0x0800FFFF, 08010000+100", "20000000+4"}, {"0x08004000+0x800"}, "-0x80000",
                         {"0x08000000+10=FF", "0x08001000..0x08001003"},         "0x08020000",         "4K"};
  const ParsedOperations parsed = ParseRangeOperations(texts);
  ASSERT_TRUE(parsed.operations) << parsed.error;
  RangeOperations expected;
  expected.crop = {{0x08000000, 0x0800FFFF}, {0x08010000, 0x080100FF}, {0x20000000, 0x20000003}};
  expected.exclude = {{0x08004000, 0x080047FF}};
  expected.offset = -0x80000;
  expected.fills = {{{0x08000000, 0x0800000F}, 0xFF}, {{0x08001000, 0x08001003}, std::nullopt}};
  expected.padTo = 0x08020000;
  expected.align = 4096;
  EXPECT_EQ(*parsed.operations, expected);
  EXPECT_TRUE(ParseRangeOperations({}).operations->empty());
  // A leading + is accepted, and the number is read as hexadecimal, giving 0x10.
  EXPECT_EQ(ParseRangeOperations({.offset = "+10"}).operations->offset, 0x10);
  EXPECT_EQ(ParseRangeOperations({.offset = "FFFFFFFF"}).operations->offset, 0xFFFFFFFF);
  // Padding may reach 0x100000000, one past the last address.
  EXPECT_EQ(ParseRangeOperations({.padTo = "100000000"}).operations->padTo, std::uint64_t{1} << 32);
}

TEST(RangeTextsTest, AFailureNamesTheOperationAndItsText) {
  const struct {
    RangeTexts texts;
    std::string error;
  } cases[] = {
      {{.crop = {"0x100..0x1FF,0x300"}}, "crop \"0x300\": a range is A..B, A+LENGTH, sym:NAME or sec:NAME"},
      {{.exclude = {"0x200..0x100"}}, "exclude \"0x200..0x100\": the end lies below the start"},
      {{.offset = "-0x100000000"}, "offset \"-0x100000000\": not a hexadecimal number of -FFFFFFFF to FFFFFFFF"},
      {{.offset = "--4"}, "offset \"--4\": not a hexadecimal number of -FFFFFFFF to FFFFFFFF"},
      {{.fills = {"0x100+10=1FF"}}, "fill \"0x100+10=1FF\": the byte after '=' must be 00 to FF"},
      {{.fills = {"0x100+0=FF"}}, "fill \"0x100+0\": the length is 0"},
      {{.padTo = "100000001"}, "pad-to \"100000001\": not a hexadecimal address up to 100000000"},
      {{.align = "0"}, "align \"0\": not a size of 1 byte to 2G"},
      {{.align = "4G"}, "align \"4G\": not a size of 1 byte to 2G"},
  };
  for (const auto& c : cases) {
    const ParsedOperations parsed = ParseRangeOperations(c.texts);
    EXPECT_FALSE(parsed.operations);
    EXPECT_EQ(parsed.error, c.error);
  }
}

TEST(RangeTextsTest, SizesInDecimalOrHexadecimalWithUnits) {
  EXPECT_EQ(ParseSize("4096"), 4096u);
  EXPECT_EQ(ParseSize("0x1000"), 4096u);
  EXPECT_EQ(ParseSize("16M"), 16u << 20);
  EXPECT_EQ(ParseSize("0x10K"), 16u << 10);
  EXPECT_EQ(ParseSize("4G"), std::uint64_t{4} << 30);
  // The unit must be an upper-case K, M or G after the number, and zero, signs, fractions and a
  // bare 0x are all rejected.
  for (const char* bad : {"", "0", "5G", "1000x", "1.5M", "M", "-1", "4k", "0x"}) EXPECT_EQ(ParseSize(bad), std::nullopt) << bad;
}

}  // namespace
}  // namespace duomira::transform
