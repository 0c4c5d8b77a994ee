#include "symbols/place_text.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "symbols/demangled_name.h"
#include "texts/language.h"

namespace duomira::symbols {
namespace {

SymbolTable Build() {
  const std::string names = ".text.data_Z5checkimaincounter";
  std::vector<Section> sections = {{0, 5, 0x08000000, 0x100, 0x08000000}, {5, 5, 0x20000000, 0x10, 0x08000100}};
  std::vector<Symbol> symbols = {
      {10, 9, 0x08000020, 0x20, SymbolType::kFunction, Binding::kGlobal, 0},  // _Z5checki
      {19, 4, 0x08000040, 0x10, SymbolType::kFunction, Binding::kGlobal, 0},  // main
      {23, 7, 0x20000004, 4, SymbolType::kObject, Binding::kGlobal, 1},       // counter
  };
  return SymbolTable(names, std::move(sections), std::move(symbols));
}

TEST(PlaceTextTest, NamesAPlaceForMachinesAndForReaders) {
  const SymbolTable table = Build();
  // address, for a program, for a reader in Chinese, in English
  const std::tuple<std::uint32_t, std::string_view, std::string_view, std::string_view> cases[] = {
      {0x08000040, "main", "main", "main"},
      {0x0800005C - 0x10, "main+0xC", "main+0xC", "main+0xC"},
      {0x08000021, "_Z5checki+0x1", "check(int)+0x1", "check(int)+0x1"},
      {0x08000010, ".text+0x10", ".text+0x10", ".text+0x10"},  // between symbols
      {0x080000FF, ".text+0xFF", ".text+0xFF", ".text+0xFF"},
      {0x08000106, "counter+0x2 (initial value)", "counter+0x2（初值）", "counter+0x2 (initial value)"},
      {0x08000100, ".data (initial value)", ".data（初值）", ".data (initial value)"},
      {0x20000007, "counter+0x3", "counter+0x3", "counter+0x3"},
      {0x30000000, "", "", ""},  // the build puts nothing there
  };
  for (const auto& [address, machine, chinese, english] : cases) {
    const Place place = table.Locate(address);
    texts::SetLanguage(texts::Language::kChinese);
    EXPECT_EQ(PlaceText(table, place, PlaceStyle::kMachine), machine) << std::hex << address;
    EXPECT_EQ(PlaceText(table, place, PlaceStyle::kReader), chinese) << std::hex << address;
    texts::SetLanguage(texts::Language::kEnglish);
    EXPECT_EQ(PlaceText(table, place, PlaceStyle::kMachine), machine) << std::hex << address;
    EXPECT_EQ(PlaceText(table, place, PlaceStyle::kReader), english) << std::hex << address;
  }
  texts::SetLanguage(texts::Language::kChinese);
}

TEST(PlaceTextTest, TheNamerOfAscendingAddressesAgreesWithEachPlaceAlone) {
  const SymbolTable table = Build();
  // Every address, and leaps that land inside a place, past one, or into a gap.
  for (const std::uint32_t step : {1u, 7u, 0x13u}) {
    PlaceNamer namer(table, PlaceStyle::kReader);
    for (std::uint32_t address = 0x07FFFFF0; address < 0x08000120; address += step) {
      EXPECT_EQ(namer.At(address), PlaceText(table, table.Locate(address), PlaceStyle::kReader)) << std::hex << address;
    }
    EXPECT_EQ(namer.At(0x20000006), "counter+0x2");
  }
}

TEST(PlaceTextTest, DemanglesCxxNamesAndLeavesOthersAsTheyAre) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"_ZN6Sensor4readEv", "Sensor::read()"},
      {"_Z5checki", "check(int)"},
      {"main", "main"},
      {"_Z", "_Z"},  // not a name the demangler takes
      {"_Zbroken!", "_Zbroken!"},
      {"", ""},
  };
  for (const auto& [stored, shown] : cases) EXPECT_EQ(DemangledName(stored), shown) << stored;
}

}  // namespace
}  // namespace duomira::symbols
