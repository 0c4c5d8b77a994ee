/*
 * Table-driven tests of the TI-TXT reader. Each Case gives a text, the runs it should define, and
 * either no failure or the expected LoadFailure with its line and reason. Every case, accepted or
 * not, must leave the image marked as TI-TXT with the fill value passed in. Separate tests cover
 * the warning for a missing closing q and StartsLikeTiTxt's check of the first byte.
 */
#include "image/ti_txt_reader.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "support/images.h"

namespace duomira::image {
namespace {

struct Case {
  const char* name;
  std::string text;
  // Compared only when the read succeeds.
  test::Runs runs;                     // what an accepted text defines
  std::optional<LoadFailure> failure;  // nullopt: read
};

// Lets gtest name a failing parameter by its case name instead of printing its fields.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// Builds a failure at a line counted from 1, as the cases below use it.
LoadFailure At(std::uint64_t line, std::string reason) { return {line, std::move(reason)}; }

class TiTxtTextTest : public ::testing::TestWithParam<Case> {};

TEST_P(TiTxtTextTest, ReadsOrFailsWithItsReason) {
  // The image starts as kBin, so the format check below proves the reader sets kTiTxt itself.
  FirmwareImage image(FileFormat::kBin);
  const ReadResult read = ReadTiTxtText(GetParam().text, image, 0xFF);
  EXPECT_EQ(read.failure(), GetParam().failure);
  EXPECT_EQ(image.format(), FileFormat::kTiTxt);
  EXPECT_EQ(image.fill(), 0xFF);
  if (read) {
    EXPECT_EQ(test::RunsOf(image), GetParam().runs);
    // Accepted cases must give no warnings, which is why the missing-q case is tested on its own.
    EXPECT_TRUE(read.warnings().empty());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TiTxtTextTest,
    ::testing::Values(
        Case{"SectionsAsMsp430ToolsWriteThem",
             "@F000\r\n31 40 00 03\r\nB2 40\r\n@FFFE\r\n00 F0\r\nq\r\n",
             {{0xF000, {0x31, 0x40, 0x00, 0x03, 0xB2, 0x40}}, {0xFFFE, {0x00, 0xF0}}},
             std::nullopt},
        Case{"LowerCaseBlanksTabsAndBlankLines",
             "  @f000  \n\n\t31 40\t00  03 \n   \nQ\n",
             {{0xF000, {0x31, 0x40, 0x00, 0x03}}},
             std::nullopt},
        Case{"CrOnlyAndNoBreakAfterQ", "@10\r01 02\rq", {{0x10, {1, 2}}}, std::nullopt},
        Case{"NothingAfterQIsRead", "@10\n01\nq\n@20\nzz\n", {{0x10, {1}}}, std::nullopt},
        Case{"ALaterSectionWins", "@10\n01 02 03\n@11\n09\nq\n", {{0x10, {1, 9, 3}}}, std::nullopt},
        Case{"UpToTheLastAddress", "@FFFFFFFE\nAA BB\nq\n", {{0xFFFFFFFE, {0xAA, 0xBB}}}, std::nullopt},
        Case{"OnlyQ", "q\n", {}, std::nullopt},
        Case{"LeadingZerosOfAnAddress", "@000000000010\n01\nq\n", {{0x10, {1}}}, std::nullopt},
        Case{"BytesBeforeTheFirstSection", "01 02\n@10\nq\n", {}, At(1, "the line holds bytes before the first @ADDRESS line")},
        Case{"AnAddressWithoutDigits", "@\nq\n", {}, At(1, "the address @ is empty")},
        Case{"AnAddressBeyond32Bits", "@100000000\nq\n", {}, At(1, "the address @100000000 is beyond 0xFFFFFFFF")},
        Case{"NotADigitInTheAddress", "@10G0\nq\n", {}, At(1, "character 4 is 'G', not a hexadecimal digit")},
        Case{"NotADigit", "@10\n01 0x\nq\n", {}, At(2, "character 5 is 'x', not a hexadecimal digit")},
        Case{"ALoneDigit", "@10\n01 2 03\nq\n", {}, At(2, "character 4 is a lone digit, not a pair")},
        Case{"ThreeDigits", "@10\n012 03\nq\n", {}, At(2, "character 3 is '2', not a blank after a pair of digits")},
        Case{"RunningPastTheAddressSpace", "@FFFFFFFF\nAA\nBB\nq\n", {}, At(3, "the bytes of the section run past 0xFFFFFFFF")},
        Case{"EmptyText", "", {}, LoadFailure{std::nullopt, "the text holds no @ADDRESS line and no closing 'q'"}},
        Case{"BlankLinesOnly", "\n \n", {}, LoadFailure{std::nullopt, "the text holds no @ADDRESS line and no closing 'q'"}},
        Case{"TheTextEndsAtANul", std::string("@10\n01\nq\n\0@20\n", 14), {{0x10, {1}}}, std::nullopt}));

// A text that ends without "q" may have been cut short: it is read, and a warning says so.
TEST(TiTxtReaderTest, AMissingQIsAWarning) {
  FirmwareImage image;
  const ReadResult read = ReadTiTxtText("@10\n01 02\n", image, 0);
  ASSERT_TRUE(read);
  EXPECT_EQ(test::RunsOf(image), (test::Runs{{0x10, {1, 2}}}));
  // The warning carries no line number, since it concerns the whole text.
  EXPECT_EQ(read.warnings(), (std::vector<LoadWarning>{{std::nullopt, "no closing q; the file may be cut short"}}));
}

TEST(TiTxtReaderTest, AnAtSignFirstTellsATiTxtText) {
  const auto starts = [](std::string_view text) {
    // Passes the text as a byte span, the form StartsLikeTiTxt takes.
    return StartsLikeTiTxt({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
  };
  EXPECT_TRUE(starts("@F000\r\n"));
  // Only an '@' as the very first byte counts. A leading blank, an Intel HEX colon and an empty
  // text are all rejected.
  EXPECT_FALSE(starts(" @F000"));
  EXPECT_FALSE(starts(":00000001FF"));
  EXPECT_FALSE(starts(""));
}

}  // namespace
}  // namespace duomira::image
