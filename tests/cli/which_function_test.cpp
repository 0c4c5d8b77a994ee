// Which function changed: a small Cortex-M firmware built with the Debian cross compiler in
// four variants and compared as ELF files and as Intel HEX files with their ELF files'
// symbols; and our attribution of addresses checked against nm and addr2line.
//   a  the base build
//   b  scale() multiplies by 5, not 3 (the same size), and the build stamp says another date
//   c  counter's initial value 6, not 5: only its copy in flash differs
//   d  scale() grows, so what follows it moves

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/whole_file.h"
#include "support/cli_run.h"
#include "support/peer_tools.h"
#include "support/temp_dir.h"
#include "symbols/elf_symbols.h"
#include "symbols/place_text.h"

namespace duomira::cli {
namespace {

using test::RunCliWith;
using test::RunTool;

constexpr const char* kSource = R"(#include <stdint.h>
void Reset_Handler(void);
void Default_Handler(void) { for (;;) {} }
void SysTick_Handler(void) __attribute__((weak, alias("Default_Handler")));
__attribute__((section(".isr_vector"), used)) void (*const vectors[])(void) = {
    (void (*)(void))0x20001000, Reset_Handler, Default_Handler, SysTick_Handler};
const char build_stamp[] = "BUILD " STAMP;
volatile uint32_t counter = INITIAL;
uint32_t scratch[16];
__attribute__((noinline)) int scale(int x) { return x * FACTOR + EXTRA; }
__attribute__((noinline)) int offset(int x) { return x + 7; }
__attribute__((aligned(16))) void Reset_Handler(void) {
  for (;;) counter = scale(counter) + offset(scratch[0]) + build_stamp[counter & 7];
}
)";

constexpr const char* kLinkerScript = R"(MEMORY { FLASH (rx) : ORIGIN = 0x08000000, LENGTH = 128K
         RAM (rwx) : ORIGIN = 0x20000000, LENGTH = 20K }
SECTIONS {
  .isr_vector : { KEEP(*(.isr_vector)) } > FLASH
  .text : { *(.text*) } > FLASH
  .rodata : { *(.rodata*) } > FLASH
  .data : { *(.data*) } > RAM AT > FLASH
  .bss : { *(.bss*) } > RAM
}
)";

class WhichFunctionTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!test::OnPath("arm-none-eabi-gcc")) return;
    dir_ = new test::TempDir;
    dir_->Write("fw.c", kSource);
    dir_->Write("fw.ld", kLinkerScript);
    const struct {
      const char* name;
      const char* stamp;
      const char* initial;
      const char* factor;
      const char* extra;
    } builds[] = {{"a", "2024-01-01", "5", "3", "0"},
                  {"b", "2024-01-02", "5", "5", "0"},
                  {"c", "2024-01-01", "6", "3", "0"},
                  {"d", "2024-01-01", "5", "3", "(x>>3)*x"}};
    for (const auto& build : builds) {
      const std::string elf = dir_->File(std::string(build.name) + ".elf");
      const test::ToolResult compiled = RunTool(
          *dir_, {"arm-none-eabi-gcc", "-mcpu=cortex-m3", "-mthumb", "-Os", "-g", "-ffunction-sections", "-fdata-sections",
                  "-nostdlib", "-nostartfiles", "-T", dir_->File("fw.ld"), std::string("-DSTAMP=\"") + build.stamp + "\"",
                  std::string("-DINITIAL=") + build.initial, std::string("-DFACTOR=") + build.factor,
                  std::string("-DEXTRA=") + build.extra, dir_->File("fw.c"), "-o", elf});
      ASSERT_EQ(compiled.status, 0) << compiled;
      const test::ToolResult copied =
          RunTool(*dir_, {"arm-none-eabi-objcopy", "-O", "ihex", elf, dir_->File(std::string(build.name) + ".hex")});
      ASSERT_EQ(copied.status, 0) << copied;
    }
  }
  static void TearDownTestSuite() {
    delete dir_;
    dir_ = nullptr;
  }
  void SetUp() override {
    if (dir_ == nullptr) GTEST_SKIP() << "arm-none-eabi-gcc (package gcc-arm-none-eabi) is not installed";
  }

  static std::string File(const std::string& name) { return dir_->File(name); }

  // The state and name of each symbol line of a symbols report, and its last line.
  static std::pair<std::set<std::string>, std::string> Symbols(const std::string& report) {
    std::set<std::string> named;
    std::istringstream lines(report);
    std::string line, last;
    while (std::getline(lines, line)) {
      last = line;
      const std::size_t first = line.find("  ");
      if (first == std::string::npos) continue;
      const std::size_t second = line.find("  ", first + 2);
      named.insert(line.substr(0, second));
    }
    return {named, last};
  }

  static test::TempDir* dir_;
};

test::TempDir* WhichFunctionTest::dir_ = nullptr;

TEST_F(WhichFunctionTest, TheSymbolsReportNamesTheEditedFunctionAndTheStamp) {
  const test::CliRun elf = RunCliWith({"compare", File("a.elf"), File("b.elf"), "--report", "symbols"});
  EXPECT_EQ(elf.status, 1) << elf.err;
  EXPECT_EQ(Symbols(elf.out), (std::pair<std::set<std::string>, std::string>{
                                  {"改变  scale", "改变  build_stamp"}, "改变 2，移动 0，新增 0，删除 0，无符号的差异 0 字节"}))
      << elf.out;
  // The HEX files with their builds' symbols say the same.
  const test::CliRun hex = RunCliWith(
      {"compare", File("a.hex"), File("b.hex"), "--symbols1", File("a.elf"), "--symbols2", File("b.elf"), "--report", "symbols"});
  EXPECT_EQ(hex.status, 1) << hex.err;
  EXPECT_EQ(hex.out, elf.out);
}

TEST_F(WhichFunctionTest, IgnoringTheStampLeavesTheFunctionIgnoringBothLeavesNothing) {
  const test::CliRun stamp = RunCliWith({"compare", File("a.hex"), File("b.hex"), "--symbols", File("a.elf"), "--ignore",
                                         "sym:build_stamp", "--report", "symbols"});
  EXPECT_EQ(stamp.status, 1) << stamp.err;
  EXPECT_EQ(Symbols(stamp.out),
            (std::pair<std::set<std::string>, std::string>{{"改变  scale"}, "已忽略 17 字节，1 段（其中 1 字节不同）"}))
      << stamp.out;
  const test::CliRun both =
      RunCliWith({"compare", File("a.elf"), File("b.elf"), "--ignore", "sym:build_stamp", "--ignore", "sym:scale"});
  EXPECT_EQ(both.status, 0) << both.err;
  EXPECT_EQ(both.out, "没有差异!\n已忽略 23 字节，2 段（其中 2 字节不同）\n");
}

TEST_F(WhichFunctionTest, AnInitialValueInFlashIsNamedAsTheVariables) {
  const test::CliRun lines = RunCliWith({"compare", File("a.hex"), File("c.hex"), "--symbols", File("a.elf"), "--with-symbols"});
  EXPECT_EQ(lines.status, 1) << lines.err;
  ASSERT_EQ(std::count(lines.out.begin(), lines.out.end(), '\n'), 2) << lines.out;
  EXPECT_TRUE(lines.out.ends_with(":  05   06  counter（初值）\n")) << lines.out;
  const test::CliRun symbols = RunCliWith({"compare", File("a.elf"), File("c.elf"), "--report", "symbols"});
  EXPECT_EQ(Symbols(symbols.out).first, (std::set<std::string>{"改变  counter"})) << symbols.out;
}

TEST_F(WhichFunctionTest, AFunctionThatGrewMovesTheOneAfterIt) {
  const test::CliRun grown = RunCliWith({"compare", File("a.elf"), File("d.elf"), "--report", "symbols"});
  EXPECT_EQ(grown.status, 1) << grown.err;
  // Reset_Handler, aligned, moves too, and its calls change; what follows moves; the
  // vectors hold Reset_Handler's new address; counter's initial value moves in flash.
  EXPECT_EQ(Symbols(grown.out).first, (std::set<std::string>{"改变  vectors", "改变  scale", "移动  offset",
                                                             "改变  Reset_Handler", "移动  build_stamp", "移动  counter"}))
      << grown.out;
  EXPECT_NE(grown.out.find("\n改变 3，移动 3，新增 0，删除 0，无符号的差异 0 字节\n"), std::string::npos) << grown.out;
  EXPECT_NE(grown.out.find("大小改变"), std::string::npos) << grown.out;
}

// nm's symbols of a.elf by name: address and size.
std::map<std::string, std::pair<std::uint32_t, std::uint32_t>> NmSymbols(const test::TempDir& dir, const std::string& elf) {
  const test::ToolResult nm = RunTool(dir, {"arm-none-eabi-nm", "-S", "--defined-only", elf});
  std::map<std::string, std::pair<std::uint32_t, std::uint32_t>> symbols;
  std::istringstream lines(nm.output);
  std::string address, size, type, name;
  while (lines >> address >> size >> type >> name) {
    symbols[name] = {static_cast<std::uint32_t>(std::stoul(address, nullptr, 16)),
                     static_cast<std::uint32_t>(std::stoul(size, nullptr, 16))};
  }
  return symbols;
}

std::string Addr2lineFunction(const test::TempDir& dir, const std::string& elf, std::uint32_t address) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%X", address);
  const test::ToolResult found = RunTool(dir, {"arm-none-eabi-addr2line", "-f", "-e", elf, text});
  return found.output.substr(0, found.output.find('\n'));
}

TEST_F(WhichFunctionTest, AttributionAgreesWithNmAndAddr2line) {
  const std::string elf = File("a.elf");
  const auto nm = NmSymbols(*dir_, elf);
  const platform::ByteBuffer content = platform::ReadWholeFile(elf);
  const symbols::SymbolsRead read = symbols::ReadElfSymbols(content.bytes());
  ASSERT_TRUE(read.table) << read.failure;
  const symbols::SymbolTable& table = *read.table;
  const auto place = [&table](std::uint32_t address) {
    return symbols::PlaceText(table, table.Locate(address), symbols::PlaceStyle::kMachine);
  };
  const auto hex = [](std::uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "+0x%X", value);
    return std::string(text);
  };
  // Functions (Thumb: their symbols' values are odd), and an object in flash.
  for (const char* name : {"Reset_Handler", "scale", "offset", "build_stamp"}) {
    const auto [address, size] = nm.at(name);
    EXPECT_EQ(place(address + size / 2), name + hex(size / 2)) << name;
    if (std::string(name) != "build_stamp") {
      EXPECT_EQ(Addr2lineFunction(*dir_, elf, address + size / 2), name);
    }
  }
  // An alias pair: the global one named, as addr2line names the function.
  ASSERT_EQ(nm.at("SysTick_Handler").first, nm.at("Default_Handler").first);
  EXPECT_EQ(place(nm.at("Default_Handler").first), "Default_Handler");
  EXPECT_EQ(Addr2lineFunction(*dir_, elf, nm.at("Default_Handler").first), "Default_Handler");
  // The padding before the aligned Reset_Handler lies in no symbol by nm's sizes (addr2line
  // gives it to the function before it): a byte of .text.
  const std::uint32_t padding = nm.at("offset").first + nm.at("offset").second;
  ASSERT_LT(padding, nm.at("Reset_Handler").first);
  const symbols::Section& text = *table.SectionNamed(".text");
  EXPECT_EQ(place(padding), ".text" + hex(padding - text.address));
  // counter's initial value in flash, where objcopy puts .data's bytes.
  const symbols::Section& data = *table.SectionNamed(".data");
  ASSERT_TRUE(data.load);
  const std::uint32_t initial = *data.load + (nm.at("counter").first - data.address) + 1;
  EXPECT_EQ(place(initial), "counter+0x1 (initial value)");
  EXPECT_EQ(place(nm.at("counter").first + 1), "counter+0x1");
  EXPECT_EQ(place(nm.at("scratch").first + 0x3C), "scratch+0x3C");
}

}  // namespace
}  // namespace duomira::cli
