#include "symbols/elf_symbols.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/elf_files.h"
#include "support/hex_records.h"

namespace duomira::symbols {
namespace {

using test::ElfFile;
using test::Sequence;

constexpr std::uint64_t kWrite = 0x1;
constexpr std::uint64_t kAlloc = 0x2;
constexpr std::uint32_t kNoBits = 8;
constexpr std::uint8_t kGlobalFunction = 0x12, kWeakFunction = 0x22, kLocalFunction = 0x02;
constexpr std::uint8_t kGlobalObject = 0x11, kNoType = 0x10, kSectionSymbol = 0x03;

// A Cortex-M build: vectors and Thumb code in flash, .data running in RAM with its initial
// values in flash after the code, .bss, debug information; and its symbols.
ElfFile FlashBuild(bool is64, bool bigEndian) {
  ElfFile elf(is64, bigEndian);
  const std::uint64_t text = elf.Append(Sequence(0x10, 24));
  const std::uint64_t data = elf.Append(Sequence(0xD0, 8));
  const std::uint64_t debug = elf.Append(Sequence(0x99, 5));
  elf.Add(ElfFile::Segment{1, text, 0x08000000, 0x08000000, 24, 24});
  elf.Add(ElfFile::Segment{1, data, 0x20000000, 0x08000018, 8, 0x48});
  elf.Add(ElfFile::Section{".isr_vector", 1, kAlloc, 0x08000000, text, 8});
  elf.Add(ElfFile::Section{".text", 1, kAlloc | 0x4, 0x08000008, text + 8, 16});
  elf.Add(ElfFile::Section{".data", 1, kAlloc | kWrite, 0x20000000, data, 8});
  elf.Add(ElfFile::Section{".bss", kNoBits, kAlloc | kWrite, 0x20000008, data + 8, 0x40});
  elf.Add(ElfFile::Section{".debug_info", 1, 0, 0, debug, 5});
  elf.Add(ElfFile::Symbol{"vectors", 0x08000000, 8, kGlobalObject, 1});
  elf.Add(ElfFile::Symbol{"Reset_Handler", 0x08000009, 8, kGlobalFunction, 2});  // Thumb: bit 0 set
  elf.Add(ElfFile::Symbol{"Default_Handler", 0x08000011, 8, kWeakFunction, 2});
  elf.Add(ElfFile::Symbol{"SysTick_Handler", 0x08000011, 8, kWeakFunction, 2});  // an alias
  elf.Add(ElfFile::Symbol{"counter", 0x20000004, 4, kGlobalObject, 3});
  elf.Add(ElfFile::Symbol{"heap", 0x20000008, 0x40, kGlobalObject, 4});
  elf.Add(ElfFile::Symbol{"_stack_top", 0x20000048, 0, kNoType, 4});     // no size: left out
  elf.Add(ElfFile::Symbol{"label", 0x08000010, 4, kNoType, 2});          // no type: left out
  elf.Add(ElfFile::Symbol{".text", 0x08000008, 16, kSectionSymbol, 2});  // a section symbol: left out
  elf.Add(ElfFile::Symbol{"debug_thing", 0, 4, kGlobalObject, 5});       // not allocated: left out
  elf.Add(ElfFile::Symbol{"local_helper", 0x08000011, 4, kLocalFunction, 2});
  return elf;
}

SymbolsRead Read(const std::string& bytes) {
  return ReadElfSymbols({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
}

TEST(ElfSymbolsTest, ReadsFunctionsAndObjectsWithASizeInEveryClassAndByteOrder) {
  for (const bool is64 : {false, true}) {
    for (const bool bigEndian : {false, true}) {
      const SymbolsRead read = Read(FlashBuild(is64, bigEndian).Bytes());
      ASSERT_TRUE(read.table) << read.failure;
      EXPECT_TRUE(read.hasSymbolTable);
      const SymbolTable& table = *read.table;
      std::vector<std::string> names;
      for (const Symbol& symbol : table.symbols()) names.emplace_back(table.NameOf(symbol));
      EXPECT_EQ(names, (std::vector<std::string>{"vectors", "Reset_Handler", "Default_Handler", "SysTick_Handler", "counter",
                                                 "heap", "local_helper"}))
          << is64 << bigEndian;
      const Symbol& reset = *table.SymbolsNamed("Reset_Handler")[0];
      EXPECT_EQ(reset.address, 0x08000008u);  // the Thumb bit cleared
      EXPECT_EQ(reset.type, SymbolType::kFunction);
      EXPECT_EQ(reset.binding, Binding::kGlobal);
      EXPECT_EQ(table.NameOf(table.SectionOf(reset)), ".text");
      // Of three at one address the weak ones' first name: no global is among them.
      EXPECT_EQ(table.NameOf(*table.Locate(0x08000012).symbol), "Default_Handler");
      // The sections of the image; .data's bytes in flash after the code.
      ASSERT_EQ(table.sections().size(), 4u);
      const Section& data = *table.SectionNamed(".data");
      EXPECT_EQ(data.address, 0x20000000u);
      EXPECT_EQ(data.load, 0x08000018u);
      EXPECT_EQ(table.SectionNamed(".bss")->load, std::nullopt);
      const Place initial = table.Locate(0x0800001D);
      ASSERT_TRUE(initial.symbol);
      EXPECT_EQ(table.NameOf(*initial.symbol), "counter");
      EXPECT_EQ(initial.offset, 1u);
      EXPECT_TRUE(initial.initialValue);
    }
  }
}

TEST(ElfSymbolsTest, AStrippedFileHasItsSectionsOnly) {
  ElfFile elf(false, false);
  const std::uint64_t text = elf.Append(Sequence(0x10, 16));
  elf.Add(ElfFile::Segment{1, text, 0x08000000, 0x08000000, 16, 16});
  elf.Add(ElfFile::Section{".text", 1, kAlloc, 0x08000000, text, 16});
  const SymbolsRead read = Read(elf.Bytes());
  ASSERT_TRUE(read.table) << read.failure;
  EXPECT_FALSE(read.hasSymbolTable);
  EXPECT_TRUE(read.table->symbols().empty());
  const Place place = read.table->Locate(0x08000004);
  ASSERT_TRUE(place.section);
  EXPECT_EQ(read.table->NameOf(*place.section), ".text");
  EXPECT_EQ(place.offset, 4u);
}

TEST(ElfSymbolsTest, SaysWhyAMalformedFileHasNoSymbols) {
  EXPECT_NE(Read("not an ELF file").failure, "");
  ElfFile elf(false, false);
  const std::uint64_t text = elf.Append(Sequence(0x10, 16));
  elf.Add(ElfFile::Segment{1, text, 0x08000000, 0x08000000, 16, 16});
  elf.Add(ElfFile::Section{".text", 1, kAlloc, 0x08000000, text, 16});
  elf.Add(ElfFile::Section{".symtab", 2, 0, 0, text, 32, 1, 7});  // symbols 7 bytes each
  const SymbolsRead read = Read(elf.Bytes());
  EXPECT_FALSE(read.table);
  EXPECT_EQ(read.failure, "the symbols of section 2 (.symtab) take 7 bytes each, less than 16");
}

}  // namespace
}  // namespace duomira::symbols
