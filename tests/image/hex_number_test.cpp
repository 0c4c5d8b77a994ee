/*
 * Tests the hex number helpers: ParseHexDigits takes bare digits of either case with any number of
 * leading zeros and refuses blanks, signs, prefixes, non-ASCII bytes and values above 32 bits.
 * ParseFill, ParseAddress and ParseHexNumber apply similar rules with their own limits and
 * prefixes, and FormatAddress pads to eight digits.
 */
#include "image/hex_number.h"

#include <gtest/gtest.h>

namespace duomira::image {
namespace {

TEST(ParseHexDigitsTest, ReadsHexOfEitherCaseWithin32Bits) {
  // The limit is on the value, not the length: sixteen digits with leading zeros pass, but
  // "123456789" is 0x123456789 and fails.
  const std::pair<std::string_view, std::optional<std::uint32_t>> cases[] = {
      {"00", 0},
      {"0", 0},
      {"FF", 255},
      {"ff", 255},
      {"7f", 127},
      {"0FF", 255},
      {"000000FF", 255},
      {"0000000012345678", 0x12345678},
      {"7FFFFFFF", 0x7FFFFFFF},
      {"FFFFFFFF", 0xFFFFFFFF},
      {"80000000", 0x80000000},
      // Unusable texts.
      {"", std::nullopt},
      {"-1", std::nullopt},
      {" 00", std::nullopt},
      {"00 ", std::nullopt},
      {"0x10", std::nullopt},
      {"G0", std::nullopt},
      {"123456789", std::nullopt},
      {"1FFFFFFF0", std::nullopt},
      {"F\xBF\xD5", std::nullopt},     // a GBK character
      {"\xE7\xA9\xBA", std::nullopt},  // a UTF-8 one
  };
  for (const auto& [text, value] : cases) EXPECT_EQ(ParseHexDigits(text), value) << text;
}

TEST(ParseHexDigitsTest, FillsAndAddresses) {
  EXPECT_EQ(ParseFill("ff"), 0xFF);
  EXPECT_EQ(ParseFill("000000FF"), 0xFF);
  // A fill must fit one byte and takes no 0x prefix.
  EXPECT_EQ(ParseFill("100"), std::nullopt);
  EXPECT_EQ(ParseFill("0x1"), std::nullopt);
  // An address may carry a 0x or 0X prefix, but a bare prefix fails.
  EXPECT_EQ(ParseAddress("0x08000000"), 0x08000000u);
  EXPECT_EQ(ParseAddress("0XFFFFFFFF"), 0xFFFFFFFFu);
  EXPECT_EQ(ParseAddress("8000000"), 0x08000000u);
  EXPECT_EQ(ParseAddress("0x"), std::nullopt);
  EXPECT_EQ(ParseAddress("0x0x1"), std::nullopt);
  EXPECT_EQ(ParseAddress("x10"), std::nullopt);
  // ParseHexNumber reaches 64 bits, so 17 significant digits fail.
  EXPECT_EQ(ParseHexNumber("0x100000000"), std::uint64_t{1} << 32);
  EXPECT_EQ(ParseHexNumber("FFFFFFFFFFFFFFFF"), ~std::uint64_t{0});
  EXPECT_EQ(ParseHexNumber("00000000000000000001"), 1u);
  EXPECT_EQ(ParseHexNumber("10000000000000000"), std::nullopt);
  EXPECT_EQ(ParseHexNumber("0x"), std::nullopt);
  EXPECT_EQ(FormatAddress(0x0800ABCD), "0800ABCD");
  EXPECT_EQ(FormatAddress(0), "00000000");
}

}  // namespace
}  // namespace duomira::image
