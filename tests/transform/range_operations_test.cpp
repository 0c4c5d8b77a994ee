/*
 * Tests for the address-range operations on a FirmwareImage (Crop, Exclude, Offset, FillRange,
 * PadTo, AlignRuns) and for ApplyRangeOperations, which runs a RangeOperations set in a fixed
 * order. The single operations edit the image in place. Offset, FillRange, PadTo and AlignRuns
 * return std::nullopt on success or a text naming the failure. A failing Offset or FillRange
 * leaves the image as it was. Most tests start from ThreeRuns, whose last run ends at 0xFFFFFFFF,
 * so that the top of the address space is exercised.
 */
#include "transform/range_operations.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "support/hex_records.h"
#include "support/images.h"
#include "support/recording_sink.h"

namespace duomira::transform {
namespace {

using image::AddressRange;
using image::FirmwareImage;
using image::ImageKind;
using test::RecordImage;
using test::Runs;
using test::RunsOf;
using test::Sequence;
using Bytes = std::vector<std::uint8_t>;

// Runs at 0x100 (16 bytes), 0x200 (8 bytes) and at the very top of the address space.
FirmwareImage ThreeRuns() {
  // The bytes count up from 0x10, 0x20 and 0xF0, so each byte's value shows its offset within its
  // run.
  return RecordImage({{0x100, Sequence(0x10, 16)}, {0x200, Sequence(0x20, 8)}, {0xFFFFFFFC, Sequence(0xF0, 4)}});
}

TEST(RangeOperationsTest, CropAndExcludeKeepTheBytesOfTheUnionOfTheirRanges) {
  // Ranges may overlap and may span gaps. In OverlappingRangesAcrossRuns the union is
  // 0x10C..0x201, so crop keeps 0x10C..0x10F and 0x200..0x201, and exclude keeps the rest. A range
  // that covers no byte crops to nothing and excludes nothing.
  const struct {
    const char* name;
    std::vector<AddressRange> ranges;
    Runs cropped;
    Runs excluded;
  } cases[] = {
      {"WithinOneRun",
       {{0x104, 0x107}},
       {{0x104, Sequence(0x14, 4)}},
       {{0x100, Sequence(0x10, 4)}, {0x108, Sequence(0x18, 8)}, {0x200, Sequence(0x20, 8)}, {0xFFFFFFFC, Sequence(0xF0, 4)}}},
      {"OverlappingRangesAcrossRuns",
       {{0x1F0, 0x201}, {0x10C, 0x1FF}},
       {{0x10C, Sequence(0x1C, 4)}, {0x200, {0x20, 0x21}}},
       {{0x100, Sequence(0x10, 12)}, {0x202, Sequence(0x22, 6)}, {0xFFFFFFFC, Sequence(0xF0, 4)}}},
      {"TopOfTheAddressSpace",
       {{0xFFFFFFFE, 0xFFFFFFFF}},
       {{0xFFFFFFFE, {0xF2, 0xF3}}},
       {{0x100, Sequence(0x10, 16)}, {0x200, Sequence(0x20, 8)}, {0xFFFFFFFC, {0xF0, 0xF1}}}},
      {"Nothing", {{0x300, 0x3FF}}, {}, RunsOf(ThreeRuns())},
  };
  for (const auto& c : cases) {
    FirmwareImage cropped = ThreeRuns();
    Crop(cropped, c.ranges);
    EXPECT_EQ(RunsOf(cropped), c.cropped) << c.name;
    FirmwareImage excluded = ThreeRuns();
    Exclude(excluded, c.ranges);
    EXPECT_EQ(RunsOf(excluded), c.excluded) << c.name;
  }
}

// A BIN image cut to one stretch stays one, starting where its first byte now lies; cut
// apart it defines only its runs, so a comparison lists what lies between them.
TEST(RangeOperationsTest, ABinImageStaysBinWhileItIsOneStretch) {
  FirmwareImage bin = test::BinImage(Sequence(0, 0x100), 0x08000000);
  // Sixteen bytes remain as one stretch, so the image stays BIN and its base moves to the first
  // kept byte.
  Crop(bin, std::vector<AddressRange>{{0x08000010, 0x0800001F}});
  EXPECT_EQ(bin.kind(), ImageKind::kBin);
  EXPECT_EQ(bin.base(), 0x08000010u);
  // Moving the BIN image moves its base too, from 0x08000010 to 0x10.
  EXPECT_EQ(Offset(bin, -0x08000000), std::nullopt);
  EXPECT_EQ(bin.base(), 0x10u);
  EXPECT_EQ(bin.kind(), ImageKind::kBin);
  // Removing 0x14 splits the bytes into two runs, so the image becomes a records image.
  Exclude(bin, std::vector<AddressRange>{{0x14, 0x14}});
  EXPECT_EQ(bin.kind(), ImageKind::kRecords);
  // Filling the hole at 0x14 with 0xEE makes the bytes one stretch again, so the image returns to
  // BIN.
  EXPECT_EQ(FillRange(bin, {0x14, 0x14}, 0xEE), std::nullopt);
  EXPECT_EQ(bin.kind(), ImageKind::kBin);
  EXPECT_EQ(RunsOf(bin),
            (Runs{{0x10, {0x10, 0x11, 0x12, 0x13, 0xEE, 0x15, 0x16, 0x17, 0x18, 0x19, 0x1A, 0x1B, 0x1C, 0x1D, 0x1E, 0x1F}}}));
}

TEST(RangeOperationsTest, OffsetMovesBytesAndStartAddressOrNamesWhatWouldLeaveTheAddressSpace) {
  FirmwareImage image = RecordImage({{0x08080000, Sequence(1, 4)}, {0x08090000, {9}}});
  image.SetStartAddress(0x08080101);
  // Both runs and the start address move by -0x80000: 0x08080101 becomes 0x08000101.
  EXPECT_EQ(Offset(image, -0x80000), std::nullopt);
  EXPECT_EQ(RunsOf(image), (Runs{{0x08000000, Sequence(1, 4)}, {0x08010000, {9}}}));
  EXPECT_EQ(image.startAddress(), 0x08000101u);

  // Each failure names the span of addresses that would leave the space. With -0x08000002, only
  // 0x08000000..0x08000001 go below 0. With 0xF7FF0000, only 0x08010000 reaches 0x100000000. With
  // 0xF7FFFFFF, 0x08000000 lands exactly on 0xFFFFFFFF and is fine, but 0x08000001 through
  // 0x08010000 do not fit.
  const struct {
    std::int64_t offset;
    std::string failure;
  } failures[] = {
      {-0x08000002, "an offset of -0x8000002 moves 08000000-08000001 below address 0"},
      {-0x10000000, "an offset of -0x10000000 moves 08000000-08010000 below address 0"},
      {0xF7FF0000, "an offset of 0xF7FF0000 moves 08010000 past FFFFFFFF"},
      {0xF7FFFFFF, "an offset of 0xF7FFFFFF moves 08000001-08010000 past FFFFFFFF"},
  };
  for (const auto& f : failures) {
    EXPECT_EQ(Offset(image, f.offset), f.failure);
    EXPECT_EQ(RunsOf(image), (Runs{{0x08000000, Sequence(1, 4)}, {0x08010000, {9}}}));
  }
  FirmwareImage started = RecordImage({{0x10, {1}}});
  started.SetStartAddress(0x4);
  // The byte at 0x10 would land at 0x8 without trouble, but the start address 0x4 would go below
  // 0, and that alone refuses the move.
  EXPECT_EQ(Offset(started, -0x8), "an offset of -0x8 moves the start address 00000004 out of the address space");
  EXPECT_EQ(Offset(started, -0x4), std::nullopt);
  EXPECT_EQ(RunsOf(started), (Runs{{0xC, {1}}}));
  // The image itself refuses a move out of the address space, whatever the caller checked.
  EXPECT_THROW(started.MoveBy(-0x10), std::out_of_range);
  EXPECT_THROW(image.MoveBy(0xF7FF0000), std::out_of_range);
  // Neither throw changed started: its byte is still at 0xC and its start address at 0.
  EXPECT_EQ(RunsOf(started), (Runs{{0xC, {1}}}));
  EXPECT_EQ(started.startAddress(), 0x0u);
}

TEST(RangeOperationsTest, FillRangeDefinesOnlyTheUndefinedAddresses) {
  FirmwareImage image = ThreeRuns();
  // 0x10E..0x10F and 0x200..0x203 already hold bytes and keep them. Only 0x110..0x1FF take 0xAA,
  // which joins the first two runs into one 0x108-byte run at 0x100.
  EXPECT_EQ(FillRange(image, {0x10E, 0x203}, 0xAA), std::nullopt);
  Bytes expected = Sequence(0x10, 16);
  expected.resize(0x200 - 0x100, 0xAA);
  const Bytes tail = Sequence(0x20, 8);
  expected.insert(expected.end(), tail.begin(), tail.end());
  EXPECT_EQ(RunsOf(image), (Runs{{0x100, expected}, {0xFFFFFFFC, Sequence(0xF0, 4)}}));

  FirmwareImage top = ThreeRuns();
  // 0xFFFFFFF0..0xFFFFFFFB take 0x00 and join the run at 0xFFFFFFFC, giving 12 zeros followed by
  // 0xF0..0xF3.
  EXPECT_EQ(FillRange(top, {0xFFFFFFF0, 0xFFFFFFFF}, 0x00), std::nullopt);
  Bytes topBytes(12, 0x00);
  topBytes.insert(topBytes.end(), {0xF0, 0xF1, 0xF2, 0xF3});
  EXPECT_EQ(RunsOf(top).back(), (std::pair<std::uint32_t, Bytes>{0xFFFFFFF0, topBytes}));

  // One buffer holds an image's bytes: the whole address space is more than it takes.
  FirmwareImage empty;
  EXPECT_EQ(FillRange(empty, {0, 0xFFFFFFFF}, 0xFF),
            "filling 00000000-FFFFFFFF would give the image 4294967296 bytes, more than the 2147483647 an image holds");
  // The refused fill adds nothing to the image.
  EXPECT_TRUE(empty.empty());
}

TEST(RangeOperationsTest, PadToFillsFromTheHighestAddressUpToTheEnd) {
  FirmwareImage image = RecordImage({{0x08000000, {1, 2}}, {0x08000010, {3}}}, 0xFF);
  EXPECT_EQ(PadTo(image, 0x08000010), std::nullopt);  // already reached
  // The end is exclusive: the last byte is at 0x08000010, so padding to 0x08000014 adds
  // 0x08000011..0x08000013 with the image's fill 0xFF.
  EXPECT_EQ(PadTo(image, 0x08000014), std::nullopt);
  EXPECT_EQ(RunsOf(image), (Runs{{0x08000000, {1, 2}}, {0x08000010, {3, 0xFF, 0xFF, 0xFF}}}));

  FirmwareImage top = RecordImage({{0xFFFFFFF0, {1}}}, 0x00);
  // 1 << 32 pads through 0xFFFFFFFF, adding 15 bytes of the fill 0x00.
  EXPECT_EQ(PadTo(top, std::uint64_t{1} << 32), std::nullopt);
  EXPECT_EQ(RunsOf(top), (Runs{{0xFFFFFFF0, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}}}));

  FirmwareImage empty;
  // An empty image has no highest address, so padding adds nothing.
  EXPECT_EQ(PadTo(empty, 0x100), std::nullopt);
  EXPECT_TRUE(empty.empty());
}

TEST(RangeOperationsTest, AlignWidensRunsOutwardAndJoinsThoseThatMeet) {
  FirmwareImage image = RecordImage({{0x1003, {1}}, {0x100C, {2}}, {0x1021, {3, 4}}}, 0xFF);
  // 0x1003 widens to 0x1000..0x1007 and 0x100C to 0x1008..0x100F. These meet and become one
  // 16-byte run. 0x1021..0x1022 widens to 0x1020..0x1027. The new bytes take the fill 0xFF.
  EXPECT_EQ(AlignRuns(image, 8), std::nullopt);
  Bytes first(16, 0xFF);
  first[3] = 1;
  first[12] = 2;
  EXPECT_EQ(RunsOf(image), (Runs{{0x1000, first}, {0x1020, {0xFF, 3, 4, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}}}));

  // Multiples of a power of two end at 0xFFFFFFFF; of 3 the last one lies beyond it.
  FirmwareImage top = RecordImage({{0xFFFFFFFF, {1}}}, 0xFF);
  // 0xFFFFFFFF is itself a multiple of 3, so the run would have to end just before the next
  // multiple, 0x100000002, which lies beyond the address space.
  EXPECT_EQ(AlignRuns(top, 3), "aligning to multiples of 3 bytes widens FFFFFFFF past FFFFFFFF");
  EXPECT_EQ(AlignRuns(top, 0x100), std::nullopt);
  EXPECT_EQ(top.range(), (AddressRange{0xFFFFFF00, 0xFFFFFFFF}));
}

TEST(RangeOperationsTest, OperationsRunInTheirOrderAndAFailureNamesTheInput) {
  FirmwareImage bank2 = RecordImage({{0x08080000, Sequence(0, 8)}, {0x08080100, {0x55}}}, 0xFF);
  bank2.SetStartAddress(0x08080005);
  RangeOperations operations;
  operations.align = 4;           // last, whatever the order given
  operations.padTo = 0x08000108;  // at the moved addresses
  // A fill without a byte uses the image's own fill, 0xFF here.
  operations.fills = {{{0x08000000, 0x0800000F}, 0x00}, {{0x08000080, 0x08000081}, std::nullopt}};
  operations.offset = -0x80000;  // after crop and exclude
  operations.exclude = {{0x08080002, 0x08080003}};
  operations.crop = {{0x08080000, 0x08080007}, {0x08080100, 0x08080100}};  // the input's own addresses
  test::RecordingSink sink;
  const std::optional<FirmwareImage> done = ApplyRangeOperations(std::move(bank2), operations, "文件2", "bank2.hex", sink);
  ASSERT_TRUE(done) << sink.messages.front();
  // Traced in the order applied. Crop keeps 0x08080000..07 and 0x08080100. Exclude drops
  // 0x08080002..03. The offset moves everything to 0x08000000. The first fill puts 0x00 into
  // 0x08000002..03 and 0x08000008..0F. The second fill adds 0xFF, 0xFF at 0x08000080. Padding to
  // 0x08000108 adds seven 0xFF after 0x55. Align 4 widens 0x08000080..81 to four bytes.
  EXPECT_EQ(RunsOf(*done), (Runs{{0x08000000, {0, 1, 0, 0, 4, 5, 6, 7, 0, 0, 0, 0, 0, 0, 0, 0}},
                                 {0x08000080, {0xFF, 0xFF, 0xFF, 0xFF}},
                                 {0x08000100, {0x55, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}}}));
  // The start address moved with the offset, from 0x08080005 to 0x08000005.
  EXPECT_EQ(done->startAddress(), 0x08000005u);
  EXPECT_TRUE(sink.messages.empty());

  RangeOperations tooFar;
  tooFar.offset = 0xF8000000;
  // 0x08080000 + 0xF8000000 = 0x100080000 lies past 0xFFFFFFFF.
  EXPECT_FALSE(ApplyRangeOperations(RecordImage({{0x08080000, {1}}}), tooFar, "文件2", "bank2.hex", sink));
  // The sink gets one message built from the label passed in, and one detail that puts the file
  // name in front of the Offset failure text.
  EXPECT_EQ(sink.messages, std::vector<std::string>{"文件2地址操作错误"});
  EXPECT_EQ(sink.details, std::vector<std::string>{"bank2.hex: an offset of 0xF8000000 moves 08080000 past FFFFFFFF"});
}

}  // namespace
}  // namespace duomira::transform
