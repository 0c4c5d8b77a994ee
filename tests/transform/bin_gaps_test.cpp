#include "transform/bin_gaps.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/images.h"

namespace duomira::transform {
namespace {

using Ranges = std::vector<image::AddressRange>;

// A BIN file from `base` fills the gap before the image's first byte and between its runs.
TEST(BinGapsTest, GapsLongerThanTheLimitFromTheBaseOn) {
  const image::FirmwareImage image = test::RecordImage({{0x1000, {1}}, {0x1011, {2}}, {0x2000, {3}}, {0xFFFFFFFF, {4}}});
  EXPECT_EQ(GapsLargerThan(image, 0x1000, 0x10), (Ranges{{0x1012, 0x1FFF}, {0x2001, 0xFFFFFFFE}}));
  EXPECT_EQ(GapsLargerThan(image, 0, 0xFFF), (Ranges{{0, 0xFFF}, {0x2001, 0xFFFFFFFE}}));
  EXPECT_EQ(GapsLargerThan(image, 0, 0xFFFFFFFF), Ranges{});
  EXPECT_EQ(GapsLargerThan(image::FirmwareImage(), 0, 0), Ranges{});
}

}  // namespace
}  // namespace duomira::transform
