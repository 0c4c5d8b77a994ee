#include "image/address_set.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace duomira::image {
namespace {

TEST(AddressSetTest, MergesRangesThatOverlapOrAdjoin) {
  const AddressSet set({{0x30, 0x3F}, {0x10, 0x1F}, {0x20, 0x22}, {0x18, 0x19}, {0x50, 0x50}, {0xFFFFFFF0, 0xFFFFFFFF}});
  EXPECT_EQ(set.ranges(), (std::vector<AddressRange>{{0x10, 0x22}, {0x30, 0x3F}, {0x50, 0x50}, {0xFFFFFFF0, 0xFFFFFFFF}}));
  EXPECT_EQ(set.AddressCount(), 0x13u + 0x10 + 1 + 0x10);
  EXPECT_TRUE(set.Contains(0x10));
  EXPECT_TRUE(set.Contains(0x22));
  EXPECT_FALSE(set.Contains(0x23));
  EXPECT_FALSE(set.Contains(0x0F));
  EXPECT_TRUE(set.Contains(0xFFFFFFFF));
  EXPECT_EQ(AddressSet({{0, 0xFFFFFFFF}, {5, 6}}).AddressCount(), 0x100000000u);
  EXPECT_TRUE(AddressSet().empty());
}

TEST(AddressSetTest, SplitsARangeIntoWhatLiesOutsideAndInside) {
  const AddressSet set({{0x10, 0x1F}, {0x30, 0x3F}, {0xFFFFFFF0, 0xFFFFFFFF}});
  const auto split = [&set](std::uint32_t first, std::uint32_t last) {
    std::string parts;
    const auto put = [&parts](char kind) {
      return [&parts, kind](std::uint32_t from, std::uint32_t to) {
        char text[32];
        std::snprintf(text, sizeof text, "%c%X-%X ", kind, from, to);
        parts += text;
      };
    };
    set.Split(first, last, put('o'), put('i'));
    return parts;
  };
  EXPECT_EQ(split(0x00, 0x4F), "o0-F i10-1F o20-2F i30-3F o40-4F ");
  EXPECT_EQ(split(0x18, 0x34), "i18-1F o20-2F i30-34 ");
  EXPECT_EQ(split(0x20, 0x2F), "o20-2F ");
  EXPECT_EQ(split(0x12, 0x12), "i12-12 ");
  EXPECT_EQ(split(0xFFFFFF00, 0xFFFFFFFF), "oFFFFFF00-FFFFFFEF iFFFFFFF0-FFFFFFFF ");
  EXPECT_EQ(AddressSet().ranges().size(), 0u);
}

}  // namespace
}  // namespace duomira::image
