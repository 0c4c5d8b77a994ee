/*
 * Checks that DifferenceNamer names an address in two builds' symbol tables as joining each
 * build's PlaceText would: once when the texts agree, with " | " between them when they differ,
 * and the one text when only one build names it.
 */
#include "compare/difference_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace duomira::compare {
namespace {

using symbols::Binding;
using symbols::PlaceStyle;
using symbols::Section;
using symbols::Symbol;
using symbols::SymbolTable;
using symbols::SymbolType;

// Two builds of one program: in the second, main grew by 4 bytes and moved the helper
// behind it, and the initialised counter is gone.
SymbolTable Build(bool second) {
  // Section and symbol names are slices of this string by offset and length: 10,4 is main and 20,7
  // is counter.
  const std::string names = ".text.datamainhelpercounter";
  std::vector<Section> sections = {{0, 5, 0x100, 0x40, 0x100}, {5, 5, 0x20000000, 8, 0x140}};
  std::vector<Symbol> symbols = {
      {10, 4, 0x100, second ? 0x14u : 0x10u, SymbolType::kFunction, Binding::kGlobal, 0},
      {14, 6, second ? 0x114u : 0x110u, 0x10, SymbolType::kFunction, Binding::kGlobal, 0},
  };
  // counter exists only in the first build; its initial value lies in flash at 0x140 + 4 = 0x144.
  if (!second) symbols.push_back({20, 7, 0x20000004, 4, SymbolType::kObject, Binding::kGlobal, 1});
  return SymbolTable(names, std::move(sections), std::move(symbols));
}

TEST(DifferenceNamesTest, NamesBothBuildsOnceWhereTheyAgreeAndSideBySideWhereNot) {
  const SymbolTable build1 = Build(false);
  const SymbolTable build2 = Build(true);
  // The text made from each place alone.
  const auto expected = [&](std::uint32_t address) {
    const std::string first = symbols::PlaceText(build1, build1.Locate(address), PlaceStyle::kReader);
    const std::string second = symbols::PlaceText(build2, build2.Locate(address), PlaceStyle::kReader);
    if (first.empty() || second.empty() || first == second) return first.empty() ? second : first;
    return first + " | " + second;
  };
  EXPECT_EQ(expected(0x104), "main+0x4");
  // 0x112 is two bytes into helper at 0x110 in the first build, but inside main, now 0x14 long, in
  // the second.
  EXPECT_EQ(expected(0x112), "helper+0x2 | main+0x12");
  EXPECT_EQ(expected(0x145), "counter+0x1（初值） | .data+0x5（初值）");
  for (const std::uint32_t step : {1u, 3u, 0x11u}) {
    // A fresh namer for each stride is asked ascending addresses from before .text to past the
    // flash copy of .data.
    DifferenceNamer namer({&build1, &build2}, PlaceStyle::kReader);
    for (std::uint32_t address = 0xF0; address < 0x160; address += step) {
      EXPECT_EQ(namer.Both(address), expected(address)) << std::hex << address << " step " << step;
    }
  }
  // One build's symbols alone.
  DifferenceNamer first({&build1, nullptr}, PlaceStyle::kReader);
  DifferenceNamer second({nullptr, &build2}, PlaceStyle::kReader);
  EXPECT_EQ(first.Both(0x112), "helper+0x2");
  EXPECT_EQ(second.Both(0x112), "main+0x12");
  EXPECT_EQ(second.Both(0x200), "");
}

}  // namespace
}  // namespace duomira::compare
