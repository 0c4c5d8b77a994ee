#include "image/address_range_parser.h"

#include <gtest/gtest.h>

#include <map>

namespace duomira::image {
namespace {

// Symbols and sections of a made-up ELF file.
class FakeNames : public RangeNames {
 public:
  NamedRange Symbol(std::string_view name) const override {
    if (name == "main") return {AddressRange{0x08000100, 0x0800017F}, {}};
    if (name == "counter") return {AddressRange{0x20000004, 0x20000007}, {}, {{0x08000204, 0x08000207}}};
    if (name == "marker") return {std::nullopt, "the symbol \"marker\" has no size"};
    return {std::nullopt, "unknown symbol \"" + std::string(name) + "\""};
  }
  NamedRange Section(std::string_view name) const override {
    if (name == ".text") return {AddressRange{0x08000000, 0x08003FFF}, {}};
    return {std::nullopt, "unknown section \"" + std::string(name) + "\""};
  }
};

TEST(AddressRangeParserTest, ReadsEveryForm) {
  const FakeNames names;
  const std::pair<std::string_view, AddressRange> cases[] = {
      {"0x08000000..0x0801FFFF", {0x08000000, 0x0801FFFF}},
      {"8000000..801ffff", {0x08000000, 0x0801FFFF}},  // without 0x, either case
      {"0X10..0x10", {0x10, 0x10}},                    // one address
      {"0..FFFFFFFF", {0, 0xFFFFFFFF}},
      {"0x08000000+0x20000", {0x08000000, 0x0801FFFF}},
      {"08000000+20000", {0x08000000, 0x0801FFFF}},
      {"0xFFFFFFFF+1", {0xFFFFFFFF, 0xFFFFFFFF}},
      {"0+0x100000000", {0, 0xFFFFFFFF}},  // the whole address space
      {"sym:main", {0x08000100, 0x0800017F}},
      {"sec:.text", {0x08000000, 0x08003FFF}},
  };
  for (const auto& [text, range] : cases) {
    const ParsedRange parsed = ParseAddressRange(text, &names);
    EXPECT_EQ(parsed.range, range) << text << ": " << parsed.error;
    EXPECT_EQ(parsed.error, "") << text;
  }
}

TEST(AddressRangeParserTest, QuotesTheTextAndSaysWhyItIsNoRange) {
  const FakeNames names;
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"", "\"\": a range is A..B, A+LENGTH, sym:NAME or sec:NAME"},
      {"0x100", "\"0x100\": a range is A..B, A+LENGTH, sym:NAME or sec:NAME"},
      {"0x100-0x200", "\"0x100-0x200\": a range is A..B, A+LENGTH, sym:NAME or sec:NAME"},
      {"0x100..0x200+4", "\"0x100..0x200+4\": a range is A..B, A+LENGTH, sym:NAME or sec:NAME"},
      {"..0x200", "\"..0x200\": \"\" is not a hexadecimal address"},
      {"0x100..", "\"0x100..\": \"\" is not a hexadecimal address"},
      {"0x10G..0x200", "\"0x10G..0x200\": \"0x10G\" is not a hexadecimal address"},
      {"0x100...0x200", "\"0x100...0x200\": \".0x200\" is not a hexadecimal address"},
      {" 0x100..0x200", "\" 0x100..0x200\": \" 0x100\" is not a hexadecimal address"},
      {"0x100000000..0x100000001", "\"0x100000000..0x100000001\": \"0x100000000\" lies past 0xFFFFFFFF"},
      {"0x200..0x1FF", "\"0x200..0x1FF\": the end lies below the start"},
      {"0x100+0", "\"0x100+0\": the length is 0"},
      {"0x100+0x0", "\"0x100+0x0\": the length is 0"},
      {"0x100+", "\"0x100+\": \"\" is not a hexadecimal length"},
      {"0x100+-1", "\"0x100+-1\": \"-1\" is not a hexadecimal length"},
      {"0xFFFFFF00+0x101", "\"0xFFFFFF00+0x101\": the range runs past 0xFFFFFFFF"},
      {"1+0x100000000", "\"1+0x100000000\": the range runs past 0xFFFFFFFF"},
      {"0+FFFFFFFFFFFFFFFF", "\"0+FFFFFFFFFFFFFFFF\": the range runs past 0xFFFFFFFF"},
      {"0+10000000000000000", "\"0+10000000000000000\": the range runs past 0xFFFFFFFF"},
      {"0x10..0x1FFFFFFFFFFFFFFFFF", "\"0x10..0x1FFFFFFFFFFFFFFFFF\": \"0x1FFFFFFFFFFFFFFFFF\" lies past 0xFFFFFFFF"},
      {"sym:", "\"sym:\": the symbol name is empty"},
      {"sec:", "\"sec:\": the section name is empty"},
      {"sym:start", "\"sym:start\": unknown symbol \"start\""},
      {"sym:marker", "\"sym:marker\": the symbol \"marker\" has no size"},
      {"sec:.bss", "\"sec:.bss\": unknown section \".bss\""},
  };
  for (const auto& [text, error] : cases) {
    const ParsedRange parsed = ParseAddressRange(text, &names);
    EXPECT_EQ(parsed.range, std::nullopt) << text;
    EXPECT_EQ(parsed.error, error);
  }
}

TEST(AddressRangeParserTest, ANameMayTakeMoreThanOneRange) {
  const FakeNames names;
  EXPECT_EQ(ParseAddressRange("sym:counter", &names).All(),
            (std::vector<AddressRange>{{0x20000004, 0x20000007}, {0x08000204, 0x08000207}}));
  EXPECT_EQ(ParseAddressRange("0x10+2", &names).All(), (std::vector<AddressRange>{{0x10, 0x11}}));
  EXPECT_EQ(ParseAddressRange("0x10+0", &names).All(), (std::vector<AddressRange>{}));
}

TEST(AddressRangeParserTest, NamesNeedAnImageWithSymbols) {
  EXPECT_EQ(ParseAddressRange("sym:main").error, "\"sym:main\": the image has no symbols");
  EXPECT_EQ(ParseAddressRange("sec:.text").error, "\"sec:.text\": the image has no sections");
  EXPECT_EQ(ParseAddressRange("0x10..0x1F").range, (AddressRange{0x10, 0x1F}));
}

}  // namespace
}  // namespace duomira::image
