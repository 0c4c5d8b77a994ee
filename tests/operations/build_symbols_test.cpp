#include "operations/build_symbols.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace duomira::operations {
namespace {

// The range texts of a text box: a comma between two, blanks around them and empty ones
// are nothing; what a text says is the range parser's to judge.
TEST(BuildSymbolsTest, RangeTextsOfAList) {
  const struct {
    std::string list;
    std::vector<std::string> texts;
  } cases[] = {
      {"", {}},
      {" , ,", {}},
      {"sym:build_stamp", {"sym:build_stamp"}},
      {" 0x08000000+4 ,sec:.data,\t0x10..0x20 ", {"0x08000000+4", "sec:.data", "0x10..0x20"}},
      {"a,,b,", {"a", "b"}},
      {"0x10 .. 0x20", {"0x10 .. 0x20"}},
  };
  for (const auto& c : cases) EXPECT_EQ(RangeTextsOfList(c.list), c.texts) << c.list;
}

}  // namespace
}  // namespace duomira::operations
