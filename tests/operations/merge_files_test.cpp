/*
 * Checks MergeFiles, which loads labelled HEX, S-record and BIN inputs, applies each input's range
 * texts, and merges them under an overlap policy and a fill, reporting to a recording sink.
 * Headline messages and their details land in separate lists, so tests check each apart. The cases
 * check overlap lines with source lines, which input an address is credited to, disagreeing start
 * addresses and a failing input's naming. They also check CheckBinGaps, which refuses an image
 * whose gaps are too large for a BIN file.
 */
#include "operations/merge_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "operations/save_image.h"
#include "support/hex_records.h"
#include "support/images.h"
#include "support/recording_sink.h"
#include "support/srec_records.h"
#include "support/temp_dir.h"

namespace duomira::operations {
namespace {

using test::DataRecord;
using test::HexText;
using test::Sequence;

class MergeFilesTest : public ::testing::Test {
 protected:
  // Writes the content to a temporary file. The numbered label shows in headline messages, while
  // details name the file's path as Name returns it.
  InputBlock Input(std::size_t number, const std::string& name, const std::string& content, transform::RangeTexts ranges = {}) {
    return {{"输入" + std::to_string(number), dir_.Write(name, content)}, std::move(ranges)};
  }
  std::string Name(const std::string& file) const { return dir_.File(file); }

  test::TempDir dir_;
  test::RecordingSink sink_;
};

// Each overlap names both inputs with the line of the record it starts in, where the
// input is text: after the offset of a bank-2 build as well; a byte a fill put there has
// no line.
TEST_F(MergeFilesTest, OverlapsNameBothInputsWithTheirLines) {
  const std::vector<InputBlock> inputs = {
      Input(1, "boot.hex",
            HexText(
                {test::LinearAddressRecord(0x0800), DataRecord(0x0000, Sequence(0, 16)), DataRecord(0x0010, Sequence(16, 16))})),
      Input(2, "app.s19",
            test::SrecRecord(0, 0, {}) + "\n" + test::SrecRecord(3, 0x08080018, Sequence(24, 8)) + "\n" +
                test::SrecRecord(3, 0x08080020, {0xEE}) + "\n",
            {.offset = "-0x80000"}),
      Input(3, "pad.bin", std::string(4, '\x01'), {.fills = {"0x0800001E..0x08000021=20"}, .padTo = "0x08000022"}),
  };
  const std::optional<MergedFiles> merged = MergeFiles(inputs, transform::OverlapPolicy::kLater, 0xFF, sink_);
  // On failure the first detail is printed, so the reason shows in the test output.
  ASSERT_TRUE(merged) << sink_.details.front();
  EXPECT_TRUE(sink_.messages.empty());
  EXPECT_EQ(
      merged->overlaps,
      (std::vector<std::string>{
          Name("boot.hex") + ":3 and " + Name("app.s19") + ":2 overlap at 08000018-0800001F (8 bytes): 8 equal, 0 conflicting",
          Name("boot.hex") + ":3 and " + Name("pad.bin") + " overlap at 0800001E-0800001F (2 bytes): 0 equal, 2 conflicting",
          Name("app.s19") + ":2 and " + Name("pad.bin") + " overlap at 0800001E-08000020 (3 bytes): 0 equal, 3 conflicting"}));
  EXPECT_EQ(merged->InputAt(0x08000020), Name("app.s19"));
  EXPECT_EQ(merged->InputAt(0x08000021), Name("pad.bin"));
  // 0x08000022 lies past every input, so no input is named there.
  EXPECT_EQ(merged->InputAt(0x08000022), std::nullopt);
}

// Under kEqual a single conflicting byte refuses the merge. The details list every overlap, equal
// ones too, then the totals; at 0x0102..0x0103 a holds 3, 4 and b holds 3, 9, giving 1 equal and 1
// conflicting.
TEST_F(MergeFilesTest, ConflictingBytesRefuseTheMergeWithEveryOverlap) {
  const std::vector<InputBlock> inputs = {
      Input(1, "a.hex", HexText({DataRecord(0x0100, {1, 2, 3, 4}), DataRecord(0x0200, {5})})),
      Input(2, "b.hex", HexText({DataRecord(0x0102, {3, 9}), DataRecord(0x0200, {5})})),
  };
  EXPECT_FALSE(MergeFiles(inputs, transform::OverlapPolicy::kEqual, 0xFF, sink_));
  EXPECT_EQ(sink_.messages, std::vector<std::string>{"输入重叠处的字节不同，未写入输出"});
  EXPECT_EQ(sink_.details, std::vector<std::string>{Name("a.hex") + ":1 and " + Name("b.hex") +
                                                    ":1 overlap at 00000102-00000103 (2 bytes): 1 equal, 1 conflicting\n" +
                                                    Name("a.hex") + ":2 and " + Name("b.hex") +
                                                    ":2 overlap at 00000200 (1 byte): 1 equal, 0 conflicting\n"
                                                    "1 conflicting byte in 1 overlap"});
}

// Start addresses come from the records that carry them, in HEX and S-record alike; the
// ones the image does not keep are named with both values.
TEST_F(MergeFilesTest, DisagreeingStartAddressesNameBothInputsAndValues) {
  // boot.hex's type-05 record gives 08000145 and app.s19's S9 gives 00004001. The merge still
  // succeeds, keeping the first input's value and reporting both.
  const std::vector<InputBlock> inputs = {
      Input(1, "boot.hex", HexText({DataRecord(0x0000, {1}), test::HexRecord(0x05, 0, {0x08, 0x00, 0x01, 0x45})})),
      Input(2, "app.s19", test::SrecRecord(1, 0x0100, {2}) + "\n" + test::SrecRecord(9, 0x4001, {}) + "\n"),
  };
  const std::optional<MergedFiles> merged = MergeFiles(inputs, transform::OverlapPolicy::kEqual, 0xFF, sink_);
  ASSERT_TRUE(merged);
  EXPECT_EQ(merged->image.startAddress(), 0x08000145u);
  EXPECT_EQ(merged->startDisagreements,
            std::vector<std::string>{Name("boot.hex") + " and " + Name("app.s19") +
                                     " give different start addresses, 08000145 and 00004001: the image keeps 08000145"});
}

// The offset moves b.hex's byte at 0x100 to -1. The headline names the input by its label, and the
// detail by its file.
TEST_F(MergeFilesTest, AFailingInputIsNamedByItsLabel) {
  const std::vector<InputBlock> inputs = {
      Input(1, "a.hex", HexText({DataRecord(0x0100, {1})})),
      Input(2, "b.hex", HexText({DataRecord(0x0100, {1})}), {.offset = "-0x101"}),
  };
  EXPECT_FALSE(MergeFiles(inputs, transform::OverlapPolicy::kEqual, 0xFF, sink_));
  EXPECT_EQ(sink_.messages, std::vector<std::string>{"输入2地址操作错误"});
  EXPECT_EQ(sink_.details, std::vector<std::string>{Name("b.hex") + ": an offset of -0x101 moves 00000100 below address 0"});
}

// A BIN file's gaps beyond the limit are named with the inputs on either side.
TEST_F(MergeFilesTest, BinGapsBeyondTheLimitNameTheInputsAround) {
  // The second argument is where the BIN file starts and the third is the largest gap allowed.
  // From 0x08000000 the only gap, 08000001-1FFFFFFF, is exactly 0x17FFFFFF bytes and passes. From
  // 0 with a limit of 0x7FFFFFF, both that gap and the 0x08000000 bytes before boot.hex are too
  // large.
  const std::vector<InputBlock> inputs = {
      Input(1, "boot.hex", HexText({test::LinearAddressRecord(0x0800), DataRecord(0x0000, {1})})),
      Input(2, "ram.hex", HexText({test::LinearAddressRecord(0x2000), DataRecord(0x0000, {2})})),
  };
  const std::optional<MergedFiles> merged = MergeFiles(inputs, transform::OverlapPolicy::kEqual, 0xFF, sink_);
  ASSERT_TRUE(merged);
  const InputAt inputAt = [&merged](std::uint32_t address) { return merged->InputAt(address); };
  EXPECT_TRUE(CheckBinGaps(merged->image, 0x08000000, 0x17FFFFFF, inputAt, sink_));
  EXPECT_FALSE(CheckBinGaps(merged->image, 0, 0x7FFFFFF, inputAt, sink_));
  EXPECT_EQ(sink_.messages, std::vector<std::string>{"BIN文件中有超过134217727字节的空隙，未写入输出"});
  EXPECT_EQ(sink_.details, std::vector<std::string>{"00000000-07FFFFFF (134217728 bytes) before " + Name("boot.hex") +
                                                    "\n08000001-1FFFFFFF (402653183 bytes) between " + Name("boot.hex") +
                                                    " and " + Name("ram.hex")});
}

}  // namespace
}  // namespace duomira::operations
