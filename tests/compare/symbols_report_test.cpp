/*
 * Checks that the symbols report pairs the function symbols of two builds by name, reports bytes
 * that differ outside every symbol for each section, and sums everything up. Build makes a symbol
 * table with one .text section. TwoBuilds makes two images whose edits line up with those tables.
 * Report compares the images with only used bytes and range detail, wraps the result in a
 * Comparison with the optional tables, and returns the text that WriteSymbolsReport writes.
 */
#include "compare/symbols_report.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "compare/image_comparison.h"
#include "compare/symbol_changes.h"
#include "platform/memory_text_sink.h"
#include "support/hex_records.h"
#include "support/images.h"

namespace duomira::compare {
namespace {

using symbols::Binding;
using symbols::SymbolTable;
using symbols::SymbolType;

// A build's symbols: one section .text at 0x100 of 0x100 bytes, the functions given.
SymbolTable Build(const std::vector<std::tuple<std::string, std::uint32_t, std::uint32_t, Binding>>& functions) {
  // Each name is appended to this one string and found by offset and length, so ".text" takes
  // offset 0 and length 5, "f" then sits at offset 5 and "g" at 6.
  std::string names = ".text";
  std::vector<symbols::Section> sections = {{0, 5, 0x100, 0x100, 0x100}};
  std::vector<symbols::Symbol> symbols;
  for (const auto& [name, address, size, binding] : functions) {
    symbols.push_back({static_cast<std::uint32_t>(names.size()), static_cast<std::uint32_t>(name.size()), address, size,
                       SymbolType::kFunction, binding, 0});
    names += name;
  }
  return SymbolTable(std::move(names), std::move(sections), std::move(symbols));
}

// Build 1 and build 2 from 0x100 to 0x200: f edited at 0x105, g moved from 0x110 to 0x120,
// two bytes of stamp other, old gone, new come, a and its alias b the same, and a byte at
// 0x15A (in .text, in no symbol) and one at 0x200 (in no section) other.
struct Builds {
  image::FirmwareImage image1, image2;
  SymbolTable table1, table2;
};

Builds TwoBuilds() {
  // There are 0x101 bytes from 0x100, so index k is address 0x100 + k and the last byte, 0x200,
  // lies just past .text.
  std::vector<std::uint8_t> bytes1 = test::Sequence(0x01, 0x101);
  std::vector<std::uint8_t> bytes2 = bytes1;
  // Address 0x105, inside f (0x100 to 0x10F), which gives f 1 of 16 bytes different.
  bytes2[0x05] ^= 0xFF;
  // g's 16 bytes reappear at 0x120 and its old place is zeroed, so g counts as moved and not as
  // changed.
  std::copy(bytes1.begin() + 0x10, bytes1.begin() + 0x20, bytes2.begin() + 0x20);
  std::fill(bytes2.begin() + 0x10, bytes2.begin() + 0x20, 0);
  // 0x131 and 0x136 both lie in stamp (0x130 to 0x137), which gives 2 of 8.
  bytes2[0x31] ^= 0xFF;
  bytes2[0x36] ^= 0xFF;
  // 0x148 falls only in build 2's new and in no symbol of build 1, so with both tables it is
  // counted under new.
  bytes2[0x48] ^= 0xFF;
  // 0x15A is past a and b (0x150 to 0x153) but still in .text.
  bytes2[0x5A] ^= 0xFF;
  // 0x200 is beyond .text (0x100 to 0x1FF), so it belongs to no section.
  bytes2[0x100] ^= 0xFF;
  return {test::BinImage(bytes1, 0x100), test::BinImage(bytes2, 0x100),
          Build({{"f", 0x100, 16, Binding::kGlobal},
                 {"g", 0x110, 16, Binding::kLocal},
                 {"stamp", 0x130, 8, Binding::kGlobal},
                 {"old", 0x140, 4, Binding::kGlobal},
                 {"b", 0x150, 4, Binding::kWeak},
                 {"a", 0x150, 4, Binding::kGlobal}}),
          Build({{"f", 0x100, 16, Binding::kGlobal},
                 {"g", 0x120, 16, Binding::kLocal},
                 {"stamp", 0x130, 8, Binding::kGlobal},
                 {"new", 0x148, 4, Binding::kGlobal},
                 {"a", 0x150, 4, Binding::kGlobal},
                 {"b", 0x150, 4, Binding::kWeak}})};
}

// The symbols report of build 1 against build 2, each with its symbols where given.
std::string Report(image::FirmwareImage image1, image::FirmwareImage image2, std::optional<SymbolTable> table1,
                   std::optional<SymbolTable> table2, const image::AddressSet& ignored = {}) {
  DifferenceReport report = CompareImages(image1, image2, CompareMode::kUsedOnly, ReportDetail::kRanges, ignored);
  // The report reads the images' runs, which stay where they are when the images move.
  const Comparison comparison{{}, {}, CompareMode::kUsedOnly, std::move(image1), std::move(image2), std::move(report),
                              {}, {}, std::move(table1),      std::move(table2)};
  platform::MemoryTextSink out;
  WriteSymbolsReport(comparison, out);
  return std::string(out.Text());
}

// a and b swap order between the builds and still give no line, so symbols sharing an address are
// matched by name and not by order.
TEST(SymbolsReportTest, MatchesTheSymbolsOfTwoBuildsByName) {
  Builds builds = TwoBuilds();
  EXPECT_EQ(Report(std::move(builds.image1), std::move(builds.image2), std::move(builds.table1), std::move(builds.table2)),
            "改变  f  .text  00000100 (16)  00000100 (16)  1/16 字节不同\n"
            "移动  g  .text  00000110 (16)  00000120 (16)\n"
            "改变  stamp  .text  00000130 (8)  00000130 (8)  2/8 字节不同\n"
            "删除  old  .text  00000140 (4)  -\n"
            "新增  new  .text  -  00000148 (4)\n"
            "无符号  .text  1 字节，1 段\n"
            "无符号  （无段）  1 字节，1 段\n"
            "改变 2，移动 1，新增 1，删除 1，无符号的差异 2 字节\n");
}

// The ignored ranges hold 8 + 1 = 9 bytes in 2 ranges, of which 0x131, 0x136 and 0x15A differ.
// That drops stamp and the .text line, leaving 1 unsymbolled byte.
TEST(SymbolsReportTest, IgnoredBytesChangeNoSymbol) {
  Builds builds = TwoBuilds();
  EXPECT_EQ(Report(std::move(builds.image1), std::move(builds.image2), std::move(builds.table1), std::move(builds.table2),
                   image::AddressSet({{0x130, 0x137}, {0x15A, 0x15A}})),
            "改变  f  .text  00000100 (16)  00000100 (16)  1/16 字节不同\n"
            "移动  g  .text  00000110 (16)  00000120 (16)\n"
            "删除  old  .text  00000140 (4)  -\n"
            "新增  new  .text  -  00000148 (4)\n"
            "无符号  （无段）  1 字节，1 段\n"
            "改变 1，移动 1，新增 1，删除 1，无符号的差异 1 字节\n"
            "已忽略 9 字节，2 段（其中 3 字节不同）\n");
}

// With no second table, only build 1's symbols place differences, and g's zeroed bytes make it
// 16/16. The .text bytes in no symbol are 0x120 to 0x12F (16), 0x148 and 0x15A, which makes 18 in
// 3 ranges, or 19 with 0x200.
TEST(SymbolsReportTest, WithOneBuildsSymbolsTheSymbolsHoldingDifferencesChanged) {
  Builds builds = TwoBuilds();
  EXPECT_EQ(Report(std::move(builds.image1), std::move(builds.image2), std::move(builds.table1), std::nullopt),
            "改变  f  .text  00000100 (16)  -  1/16 字节不同\n"
            "改变  g  .text  00000110 (16)  -  16/16 字节不同\n"
            "改变  stamp  .text  00000130 (8)  -  2/8 字节不同\n"
            "无符号  .text  18 字节，3 段\n"
            "无符号  （无段）  1 字节，1 段\n"
            "改变 3，移动 0，新增 0，删除 0，无符号的差异 19 字节\n");
}

// The second image is rebuilt from the same sequence and the table is copied, so nothing differs.
TEST(SymbolsReportTest, SameBuildsHaveNoDifferences) {
  Builds builds = TwoBuilds();
  SymbolTable copy = builds.table1;
  EXPECT_EQ(Report(std::move(builds.image1), test::BinImage(test::Sequence(0x01, 0x101), 0x100), std::move(builds.table1),
                   std::move(copy)),
            "没有差异!\n");
}

}  // namespace
}  // namespace duomira::compare
