#include "transform/address_ranges.h"

#include <gtest/gtest.h>

#include <vector>

namespace duomira::transform {
namespace {

using image::AddressRange;
using Ranges = std::vector<AddressRange>;

TEST(AddressRangesTest, UnionJoinsOverlappingAndTouchingRangesInOrder) {
  EXPECT_EQ(UnionOf({}), Ranges{});
  EXPECT_EQ(UnionOf({{0x30, 0x3F}, {0x00, 0x0F}, {0x10, 0x17}, {0x14, 0x20}, {0x22, 0x22}}),
            (Ranges{{0x00, 0x20}, {0x22, 0x22}, {0x30, 0x3F}}));
  EXPECT_EQ(UnionOf({{0xFFFFFF00, 0xFFFFFFFF}, {0, 0xFFFFFF00}}), (Ranges{{0, 0xFFFFFFFF}}));
}

TEST(AddressRangesTest, ComplementReachesBothEndsOfTheAddressSpace) {
  EXPECT_EQ(ComplementOf({}), (Ranges{{0, 0xFFFFFFFF}}));
  EXPECT_EQ(ComplementOf(Ranges{{0, 0xFFFFFFFF}}), Ranges{});
  EXPECT_EQ(ComplementOf(Ranges{{0, 0x0F}, {0x20, 0x2F}}), (Ranges{{0x10, 0x1F}, {0x30, 0xFFFFFFFF}}));
  EXPECT_EQ(ComplementOf(Ranges{{0x10, 0x1F}, {0xFFFFFFF0, 0xFFFFFFFF}}), (Ranges{{0, 0x0F}, {0x20, 0xFFFFFFEF}}));
}

TEST(AddressRangesTest, RangesAsMessagesShowThem) {
  EXPECT_EQ(FormatRange({0x08000000, 0x0800FFFF}), "08000000-0800FFFF");
  EXPECT_EQ(FormatRange({0xFFFFFFFF, 0xFFFFFFFF}), "FFFFFFFF");
}

}  // namespace
}  // namespace duomira::transform
