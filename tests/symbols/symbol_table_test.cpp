#include "symbols/symbol_table.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace duomira::symbols {
namespace {

TEST(SymbolTableTest, ChoiceAmongSymbolsAtOneAddress) {
  // a, then b: whether a is chosen over b.
  const std::tuple<Binding, std::string_view, Binding, std::string_view, bool> cases[] = {
      {Binding::kGlobal, "z", Binding::kWeak, "a", true},  // binding first
      {Binding::kWeak, "z", Binding::kLocal, "a", true},
      {Binding::kGlobal, "z", Binding::kLocal, "a", true},
      {Binding::kLocal, "a", Binding::kGlobal, "z", false},
      {Binding::kWeak, "a", Binding::kGlobal, "a", false},
      {Binding::kGlobal, "Reset_Handler", Binding::kGlobal, "main", true},  // then the name, byte by byte
      {Binding::kGlobal, "main", Binding::kGlobal, "Reset_Handler", false},
      {Binding::kLocal, "_Z3fooi", Binding::kLocal, "foo", true},
      {Binding::kGlobal, "same", Binding::kGlobal, "same", false},  // neither before the other
  };
  for (const auto& [bindingA, nameA, bindingB, nameB, preferred] : cases) {
    EXPECT_EQ(PreferredSymbol(bindingA, nameA, bindingB, nameB), preferred) << nameA << " / " << nameB;
  }
}

// A build in miniature: .text at 0x100 (0x40 bytes), .data running at 0x20000000 with its
// initial values in flash at 0x140 (0x10 bytes), .bss after it.
SymbolTable MiniatureBuild() {
  std::string names;
  const auto name = [&names](std::string_view text) {
    const auto at = static_cast<std::uint32_t>(names.size());
    names += text;
    return std::pair{at, static_cast<std::uint32_t>(text.size())};
  };
  std::vector<Section> sections;
  const auto section = [&](std::string_view text, std::uint32_t address, std::uint32_t size, std::optional<std::uint32_t> load) {
    const auto [at, length] = name(text);
    sections.push_back({at, length, address, size, load});
  };
  section(".text", 0x100, 0x40, 0x100);
  section(".data", 0x20000000, 0x10, 0x140);
  section(".bss", 0x20000010, 0x20, std::nullopt);
  std::vector<Symbol> symbols;
  const auto symbol = [&](std::string_view text, std::uint32_t address, std::uint32_t size, SymbolType type, Binding binding,
                          std::uint32_t in) {
    const auto [at, length] = name(text);
    symbols.push_back({at, length, address, size, type, binding, in});
  };
  symbol("main", 0x110, 0x10, SymbolType::kFunction, Binding::kGlobal, 0);
  symbol("main_alias", 0x110, 0x10, SymbolType::kFunction, Binding::kWeak, 0);
  symbol("helper", 0x100, 0x8, SymbolType::kFunction, Binding::kLocal, 0);
  symbol("_Z5checki", 0x120, 0x20, SymbolType::kFunction, Binding::kGlobal, 0);
  symbol("inner", 0x128, 0x4, SymbolType::kObject, Binding::kLocal, 0);  // inside check: names its own bytes
  symbol("counter", 0x20000004, 0x4, SymbolType::kObject, Binding::kGlobal, 1);
  symbol("buffer", 0x20000010, 0x20, SymbolType::kObject, Binding::kGlobal, 2);
  return SymbolTable(std::move(names), std::move(sections), std::move(symbols));
}

TEST(SymbolTableTest, LocatesEveryAddressByTheSymbolOrSectionThatHoldsIt) {
  const SymbolTable table = MiniatureBuild();
  // address, symbol ("" none), section ("" none), offset, initial value
  const std::tuple<std::uint32_t, std::string_view, std::string_view, std::uint32_t, bool> cases[] = {
      {0x0FF, "", "", 0, false},
      {0x100, "helper", ".text", 0, false},
      {0x107, "helper", ".text", 7, false},
      {0x108, "", ".text", 8, false},      // between symbols: the section
      {0x110, "main", ".text", 0, false},  // the global of an alias pair
      {0x11F, "main", ".text", 0xF, false},
      {0x127, "_Z5checki", ".text", 7, false},
      {0x128, "inner", ".text", 0, false},
      {0x12C, "_Z5checki", ".text", 0xC, false},  // check goes on after inner
      {0x13F, "_Z5checki", ".text", 0x1F, false},
      {0x140, "", ".data", 0, true},  // the flash copy of .data, before counter's
      {0x144, "counter", ".data", 0, true},
      {0x147, "counter", ".data", 3, true},
      {0x148, "", ".data", 8, true},
      {0x150, "", "", 0, false},
      {0x20000000, "", ".data", 0, false},
      {0x20000005, "counter", ".data", 1, false},
      {0x2000002F, "buffer", ".bss", 0x1F, false},
      {0x20000030, "", "", 0, false},
  };
  for (const auto& [address, symbol, section, offset, initial] : cases) {
    for (const Place& place : {table.Locate(address), [&] {
                                 std::size_t hint = 0;
                                 return table.Locate(address, hint);
                               }()}) {
      EXPECT_EQ(place.symbol ? table.NameOf(*place.symbol) : "", symbol) << std::hex << address;
      EXPECT_EQ(place.section ? table.NameOf(*place.section) : "", section) << std::hex << address;
      EXPECT_EQ(place.offset, offset) << std::hex << address;
      EXPECT_EQ(place.initialValue, initial) << std::hex << address;
    }
  }
  // In ascending order with one hint, as the reports ask.
  std::size_t hint = 0;
  for (const auto& [address, symbol, section, offset, initial] : cases) {
    const Place place = table.Locate(address, hint);
    EXPECT_EQ(place.symbol ? table.NameOf(*place.symbol) : "", symbol) << std::hex << address;
    EXPECT_EQ(place.offset, offset) << std::hex << address;
  }
}

TEST(SymbolTableTest, FindsSymbolsAndSectionsByNameWithTheirBytes) {
  const SymbolTable table = MiniatureBuild();
  ASSERT_EQ(table.SymbolsNamed("counter").size(), 1u);
  const Symbol& counter = *table.SymbolsNamed("counter")[0];
  EXPECT_EQ(table.BytesOf(counter), (image::AddressRange{0x144, 0x147}));  // its initial value
  EXPECT_EQ(table.RangesOf(counter), (std::vector<image::AddressRange>{{0x20000004, 0x20000007}, {0x144, 0x147}}));
  const Symbol& buffer = *table.SymbolsNamed("buffer")[0];
  EXPECT_EQ(table.BytesOf(buffer), std::nullopt);
  EXPECT_EQ(table.RangesOf(buffer), (std::vector<image::AddressRange>{{0x20000010, 0x2000002F}}));
  EXPECT_EQ(table.BytesOf(*table.SymbolsNamed("main")[0]), (image::AddressRange{0x110, 0x11F}));
  // A C++ name as stored, or as people write it.
  EXPECT_EQ(table.SymbolsNamed("_Z5checki").size(), 1u);
  ASSERT_EQ(table.SymbolsNamed("check(int)").size(), 1u);
  EXPECT_EQ(table.SymbolsNamed("check(int)")[0]->address, 0x120u);
  EXPECT_TRUE(table.SymbolsNamed("check").empty());
  EXPECT_TRUE(table.SymbolsNamed("nothing").empty());
  ASSERT_NE(table.SectionNamed(".data"), nullptr);
  EXPECT_TRUE(table.SectionNamed(".data")->HoldsInitialValues());
  EXPECT_FALSE(table.SectionNamed(".text")->HoldsInitialValues());
  EXPECT_EQ(table.SectionNamed(".rodata"), nullptr);
}

TEST(SymbolTableTest, VisitsEachPlaceOfARangeOnce) {
  const SymbolTable table = MiniatureBuild();
  std::vector<std::string> visited;
  table.ForEachPlaceIn({0x104, 0x129}, [&](const Place& place) {
    visited.push_back(std::string(place.symbol ? table.NameOf(*place.symbol) : table.NameOf(*place.section)) + "+" +
                      std::to_string(place.offset));
  });
  EXPECT_EQ(visited, (std::vector<std::string>{"helper+4", ".text+8", "main+0", "_Z5checki+0", "inner+0"}));
  // Stretches leave no address out, the gaps where the build puts nothing included.
  std::vector<std::string> stretches;
  table.ForEachStretchIn({0xF0, 0x10A}, [&](const image::AddressRange& stretch, const Place& place) {
    char text[64];
    std::snprintf(text, sizeof text, "%X-%X %s+%u", stretch.first, stretch.last,
                  place ? std::string(place.symbol ? table.NameOf(*place.symbol) : table.NameOf(*place.section)).c_str() : "-",
                  place.offset);
    stretches.emplace_back(text);
  });
  EXPECT_EQ(stretches, (std::vector<std::string>{"F0-FF -+0", "100-107 helper+0", "108-10A .text+8"}));
  stretches.clear();
  table.ForEachStretchIn({0x14C, 0x20000001}, [&](const image::AddressRange& stretch, const Place& place) {
    stretches.push_back(std::to_string(stretch.last - stretch.first + 1) + (place ? "" : " none"));
  });
  EXPECT_EQ(stretches, (std::vector<std::string>{"4", std::to_string(0x20000000 - 0x150) + " none", "2"}));
}

}  // namespace
}  // namespace duomira::symbols
