/*
 * Tests for MergeImages, which joins several firmware images into one and reports where they
 * overlap and where their start addresses differ. Each test builds inputs with RecordImage,
 * BinImage and Sequence and merges them through the local Merge wrapper. It then compares the
 * merged runs (via RunsOf) and the overlap and start-disagreement lists of the MergeResult. A
 * MergeResult without an image is a refused merge; these tests expect that only when
 * OverlapPolicy::kEqual meets conflicting bytes.
 */
#include "transform/image_merge.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/hex_records.h"
#include "support/images.h"

namespace duomira::transform {
namespace {

using image::FirmwareImage;
using test::RecordImage;
using test::Runs;
using test::RunsOf;
using test::Sequence;

// Fixes the fill byte at 0xFF for every test, which is why the merged image reports 0xFF as its
// fill.
MergeResult Merge(const std::vector<const FirmwareImage*>& inputs, OverlapPolicy policy) {
  return MergeImages(inputs, policy, 0xFF);
}

TEST(ImageMergeTest, InputsThatDoNotOverlapBecomeOneImage) {
  FirmwareImage boot = RecordImage({{0x08000000, Sequence(0, 16)}});
  FirmwareImage app = RecordImage({{0x08000010, Sequence(16, 16)}, {0x08004000, {1}}});
  FirmwareImage config = test::BinImage({7, 8}, 0x0800FFFE);
  app.SetStartAddress(0x08000011);
  config.SetStartAddress(0x0800FFFE);
  // Inputs in any address order.
  const MergeResult merged = Merge({&config, &boot, &app}, OverlapPolicy::kEqual);
  ASSERT_TRUE(merged.image);
  EXPECT_EQ(RunsOf(*merged.image), (Runs{{0x08000000, Sequence(0, 32)}, {0x08004000, {1}}, {0x0800FFFE, {7, 8}}}));
  EXPECT_TRUE(merged.overlaps.empty());
  EXPECT_EQ(merged.image->startAddress(), 0x0800FFFEu);  // the first input's that has one
  EXPECT_EQ(merged.image->fill(), 0xFF);
  // The result is a records image even though config was built as a BIN image.
  EXPECT_EQ(merged.image->kind(), image::ImageKind::kRecords);
}

// Overlaps are reported pairwise, grouped into ranges of consecutive addresses, with the
// count of equal and of conflicting bytes; the policy decides the bytes and whether
// conflicts refuse the merge.
TEST(ImageMergeTest, OverlapReportAndPolicies) {
  // a holds 0xAA at 0x100..0x10F and Sequence(0, 8) at 0xFFFFFFF8..0xFFFFFFFF, so the later inputs
  // can meet it at both ends of the address space.
  const FirmwareImage a = RecordImage({{0x100, std::vector<std::uint8_t>(16, 0xAA)}, {0xFFFFFFF8, Sequence(0, 8)}});
  const FirmwareImage equalToA = RecordImage({{0x108, std::vector<std::uint8_t>(16, 0xAA)}});
  // Against a, only 0x10E..0x10F overlap: 0x10E is equal and 0x10F conflicts. kLater therefore
  // puts 0xBB at 0x10F while kEarlier keeps 0xAA. Either way, 0x110..0x111 extend a's run to 18
  // bytes.
  const FirmwareImage conflicting = RecordImage({{0x10E, {0xAA, 0xBB, 0xBB, 0xAA}}});
  // Records that ran past 0xFFFFFFFF and went on at 0: two ranges, at both ends.
  const FirmwareImage wrapped = RecordImage({{0xFFFFFFFC, {4, 5, 6, 0}}, {0, {9}}});
  // At 0, atZero matches wrapped's byte 9 (one equal byte) and adds 1 at address 1. This overlap
  // sorts before the one at 0xFFFFFFFC even though its pair of inputs comes later.
  const FirmwareImage atZero = RecordImage({{0, {9, 1}}});

  // An Overlap reads as {range, earlier input index, later input index, equal bytes, conflicting
  // bytes}. For example, wrapped against a at 0xFFFFFFFC gives bytes 4,5,6,0 versus 4,5,6,7, so 3
  // equal and 1 conflicting.
  const struct {
    const char* name;
    std::vector<const FirmwareImage*> inputs;
    std::vector<Overlap> overlaps;
    Runs later;    // the merged bytes where the later input wins
    Runs earlier;  // ... where the earlier wins
    bool refusedWhenEqualRequired;
  } cases[] = {
      {"EqualOverlap",
       {&a, &equalToA},
       {{{0x108, 0x10F}, 0, 1, 8, 0}},
       {{0x100, std::vector<std::uint8_t>(24, 0xAA)}, {0xFFFFFFF8, Sequence(0, 8)}},
       {{0x100, std::vector<std::uint8_t>(24, 0xAA)}, {0xFFFFFFF8, Sequence(0, 8)}},
       false},
      {"ConflictingOverlapAcrossTheEndOfARun",
       {&a, &conflicting},
       {{{0x10E, 0x10F}, 0, 1, 1, 1}},
       {{0x100, {0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xBB, 0xBB, 0xAA}},
        {0xFFFFFFF8, Sequence(0, 8)}},
       {{0x100, {0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xBB, 0xAA}},
        {0xFFFFFFF8, Sequence(0, 8)}},
       true},
      {"ThreeWayOverlap",
       {&a, &equalToA, &conflicting},
       {{{0x108, 0x10F}, 0, 1, 8, 0}, {{0x10E, 0x10F}, 0, 2, 1, 1}, {{0x10E, 0x111}, 1, 2, 2, 2}},
       {{0x100, {0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA,
                 0xAA, 0xAA, 0xAA, 0xBB, 0xBB, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA}},
        {0xFFFFFFF8, Sequence(0, 8)}},
       {{0x100, std::vector<std::uint8_t>(24, 0xAA)}, {0xFFFFFFF8, Sequence(0, 8)}},
       true},
      {"OverlapAcross0xFFFFFFFF",
       {&a, &wrapped, &atZero},
       {{{0x00000000, 0x00000000}, 1, 2, 1, 0}, {{0xFFFFFFFC, 0xFFFFFFFF}, 0, 1, 3, 1}},
       {{0, {9, 1}}, {0x100, std::vector<std::uint8_t>(16, 0xAA)}, {0xFFFFFFF8, {0, 1, 2, 3, 4, 5, 6, 0}}},
       {{0, {9, 1}}, {0x100, std::vector<std::uint8_t>(16, 0xAA)}, {0xFFFFFFF8, Sequence(0, 8)}},
       true},
  };
  // The overlap report must be the same under all three policies; only the merged bytes and the
  // refusal depend on the policy.
  for (const auto& c : cases) {
    const MergeResult later = Merge(c.inputs, OverlapPolicy::kLater);
    const MergeResult earlier = Merge(c.inputs, OverlapPolicy::kEarlier);
    const MergeResult equal = Merge(c.inputs, OverlapPolicy::kEqual);
    EXPECT_EQ(later.overlaps, c.overlaps) << c.name;
    EXPECT_EQ(earlier.overlaps, c.overlaps) << c.name;
    EXPECT_EQ(equal.overlaps, c.overlaps) << c.name;
    ASSERT_TRUE(later.image && earlier.image) << c.name;
    EXPECT_EQ(RunsOf(*later.image), c.later) << c.name;
    EXPECT_EQ(RunsOf(*earlier.image), c.earlier) << c.name;
    // Under kEqual the image is missing exactly when the case has a conflicting byte.
    EXPECT_EQ(!equal.image, c.refusedWhenEqualRequired) << c.name;
    if (equal.image) {
      // With no conflicts the earlier and later choices agree, so c.later also describes the
      // kEqual result.
      EXPECT_EQ(RunsOf(*equal.image), c.later) << c.name;
    }
  }
}

// Overlapping ranges of one pair are told apart where the overlap stops between them.
TEST(ImageMergeTest, SeparateOverlapsOfOnePairAreSeparateRanges) {
  const FirmwareImage a = RecordImage({{0x00, Sequence(0, 0x40)}});
  // Since a's byte at each address equals the address, 0x08..0x09 are 2 equal bytes. The 0 at 0x10
  // conflicts and 0x11..0x13 are equal; 0x13 touches the run before it, so the range is
  // 0x10..0x13. The gap at 0x0A..0x0F separates the two ranges.
  const FirmwareImage b = RecordImage({{0x08, {8, 9}}, {0x10, {0, 0x11, 0x12}}, {0x13, {0x13}}});
  const MergeResult merged = Merge({&a, &b}, OverlapPolicy::kLater);
  EXPECT_EQ(merged.overlaps, (std::vector<Overlap>{{{0x08, 0x09}, 0, 1, 2, 0}, {{0x10, 0x13}, 0, 1, 3, 1}}));
}

// The merged image keeps the start address of the first input that has one, whatever the
// policy; every input that gives another one is named with both addresses.
TEST(ImageMergeTest, StartAddressRules) {
  FirmwareImage boot = RecordImage({{0x08000000, {1}}});
  FirmwareImage app = RecordImage({{0x08004000, {2}}});
  FirmwareImage sameAsBoot = RecordImage({{0x08008000, {3}}});
  const FirmwareImage none = RecordImage({{0x0800C000, {4}}});
  boot.SetStartAddress(0x08000145);
  app.SetStartAddress(0x08004001);
  sameAsBoot.SetStartAddress(0x08000145);
  // A StartDisagreement reads as {index of the input whose start is kept, index of the other
  // input, kept address, other address}. sameAsBoot gives the same address as boot, so it is never
  // listed. In WhereTheLaterWins the policy still keeps app's address, the first one given.
  const struct {
    const char* name;
    std::vector<const FirmwareImage*> inputs;
    OverlapPolicy policy;
    std::optional<std::uint32_t> start;
    std::vector<StartDisagreement> disagreements;
  } cases[] = {
      {"NoneGiven", {&none}, OverlapPolicy::kEqual, std::nullopt, {}},
      {"OneGiven", {&none, &app}, OverlapPolicy::kEqual, 0x08004001, {}},
      {"TheSame", {&boot, &none, &sameAsBoot}, OverlapPolicy::kEqual, 0x08000145, {}},
      {"FirstKept", {&boot, &app, &sameAsBoot}, OverlapPolicy::kEqual, 0x08000145, {{0, 1, 0x08000145, 0x08004001}}},
      {"WhereTheEarlierWins", {&app, &boot}, OverlapPolicy::kEarlier, 0x08004001, {{0, 1, 0x08004001, 0x08000145}}},
      {"WhereTheLaterWins", {&none, &app, &boot}, OverlapPolicy::kLater, 0x08004001, {{1, 2, 0x08004001, 0x08000145}}},
  };
  for (const auto& c : cases) {
    const MergeResult merged = Merge(c.inputs, c.policy);
    ASSERT_TRUE(merged.image) << c.name;
    EXPECT_EQ(merged.image->startAddress(), c.start) << c.name;
    EXPECT_EQ(merged.startDisagreements, c.disagreements) << c.name;
  }
}

TEST(ImageMergeTest, NoInputsGiveAnEmptyImage) {
  // An empty input list is not refused; it yields an image with no bytes.
  const MergeResult merged = Merge({}, OverlapPolicy::kEqual);
  ASSERT_TRUE(merged.image);
  EXPECT_TRUE(merged.image->empty());
}

}  // namespace
}  // namespace duomira::transform
