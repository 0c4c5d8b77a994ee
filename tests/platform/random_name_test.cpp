#include "platform/random_name.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace duomira::platform {
namespace {

TEST(RandomNameTest, SixteenHexDigitsNeverTheSameTwice) {
  std::set<std::string> names;
  for (int i = 0; i < 1000; ++i) {
    const std::string name = RandomName();
    EXPECT_EQ(name.size(), 16u);
    EXPECT_EQ(name.find_first_not_of("0123456789abcdef"), std::string::npos) << name;
    names.insert(name);
  }
  EXPECT_EQ(names.size(), 1000u);
}

}  // namespace
}  // namespace duomira::platform
