// Checks what duomira-cli reads from ELF files and from objcopy's S-records against
// objcopy and srec_cat, on executables assembled and linked here for three targets: ARM
// (ELF32, little endian; binutils-arm-none-eabi), PowerPC (ELF32, big endian;
// binutils-powerpc-linux-gnu) and the host (ELF64). Each is linked three times: as a
// Cortex-M build with .text in flash at 0x08000000, .data run in RAM but loaded in flash
// and .bss; with one load segment that starts at file offset 0, the ELF header inside it
// but in no section; and scatter-loaded, one flash segment holding the bytes of .data,
// which runs in RAM. Our image must equal the one objcopy -O ihex writes, for srec_cmp and
// for our own compare; the S-records objcopy writes of it, forced to S3 or not and with
// several record lengths, must read as srec_cat reads them.
//
// Where we differ on purpose: a section sits where the segment that holds its file bytes
// loads it. objcopy takes a section's load address from a segment only when the segment's
// addresses in memory hold the section too, so it puts scatter-loaded .data at its RAM
// address (the known cause of BIN files of hundreds of MiB), where the device holds it in
// flash. For that layout objcopy is told the load address the linker gave .data
// (LOADADDR, exported as _sidata), and then writes what we read.

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "support/cli_run.h"
#include "support/fixture_random.h"
#include "support/peer_tools.h"
#include "support/temp_dir.h"

namespace duomira::cli {
namespace {

using test::Concat;
using test::OnPath;
using test::RunTool;
using test::ToolResult;

struct Toolchain {
  const char* name;
  const char* prefix;   // of as, ld and objcopy
  const char* package;  // that installs them
};

const Toolchain kToolchains[] = {
    {"ArmLittleEndian32", "arm-none-eabi-", "binutils-arm-none-eabi"},
    {"PowerPcBigEndian32", "powerpc-linux-gnu-", "binutils-powerpc-linux-gnu"},
    {"HostElf64", "", "binutils"},
};

// Linker scripts. Every section is made of bytes only, so one source suits every target.
struct Layout {
  const char* name;
  const char* script;
};

const Layout kLayouts[] = {
    {"FlashAndRam",
     "MEMORY { FLASH (rx) : ORIGIN = 0x08000000, LENGTH = 256K\n"
     "         RAM (rwx) : ORIGIN = 0x20000000, LENGTH = 64K }\n"
     "SECTIONS {\n"
     "  .isr_vector : { KEEP(*(.isr_vector)) } > FLASH\n"
     "  .text : { *(.text*) } > FLASH\n"
     "  .rodata : ALIGN(16) { *(.rodata*) } > FLASH\n"
     "  .data : { *(.data*) } > RAM AT > FLASH\n"
     "  .bss : { *(.bss*) } > RAM\n"
     "  .comment 0 : { *(.comment) }\n"
     "}\n"},
    {"ScatterLoading",
     "MEMORY { FLASH (rx) : ORIGIN = 0x08000000, LENGTH = 256K\n"
     "         RAM (rwx) : ORIGIN = 0x20000000, LENGTH = 64K }\n"
     "PHDRS { flash PT_LOAD; }\n"
     "SECTIONS {\n"
     "  .isr_vector : { KEEP(*(.isr_vector)) } > FLASH :flash\n"
     "  .text : { *(.text*) } > FLASH :flash\n"
     "  .rodata : ALIGN(16) { *(.rodata*) } > FLASH :flash\n"
     "  .data : { *(.data*) } > RAM AT > FLASH :flash\n"
     "  .bss : { *(.bss*) } > RAM :NONE\n"
     "  .comment 0 : { *(.comment) }\n"
     "  _sidata = LOADADDR(.data);\n"
     "}\n"},
    {"HeaderInTheLoadSegment",
     "PHDRS { image PT_LOAD FILEHDR PHDRS; }\n"
     "SECTIONS {\n"
     "  . = 0x08000000 + SIZEOF_HEADERS;\n"
     "  .isr_vector : { KEEP(*(.isr_vector)) } :image\n"
     "  .text : { *(.text*) } :image\n"
     "  .rodata : { *(.rodata*) } :image\n"
     "  .data : { *(.data*) } :image\n"
     "  .bss : { *(.bss*) } :image\n"
     "}\n"},
};

// Assembly that fills each section with bytes of the seed.
std::string Source(std::uint32_t seed) {
  test::Random random(seed);
  const struct {
    const char* directive;
    std::size_t size;
  } sections[] = {
      {".section .isr_vector,\"a\"", 0x40},
      {".text", random.Between(100, 3000)},
      {".section .rodata,\"a\"", random.Between(1, 300)},
      {".data", random.Between(1, 200)},
      {".bss", 0},
      {".section .comment", 40},
  };
  std::string source;
  for (const auto& section : sections) {
    source += std::string(section.directive) + "\n";
    if (section.size == 0) source += ".space 256\n";  // .bss: no bytes in the file
    for (const std::uint8_t byte : random.Data(section.size)) source += ".byte " + std::to_string(byte) + "\n";
  }
  return source;
}

class ObjcopyAgreementTest : public ::testing::TestWithParam<std::tuple<Toolchain, Layout>> {
 protected:
  void SetUp() override {
    const Toolchain& chain = std::get<0>(GetParam());
    for (const std::string tool : {"as", "ld", "objcopy", "readelf", "nm"}) {
      if (!OnPath(chain.prefix + tool)) {
        GTEST_SKIP() << chain.prefix << tool << " (package " << chain.package << ") is not on PATH; agreement not checked";
      }
    }
    if (!OnPath("srec_cat") || !OnPath("srec_cmp")) GTEST_SKIP() << "srec_cat and srec_cmp (package srecord) are not on PATH";
    elf_ = Link();
  }

  std::string Tool(const char* name) const { return std::string(std::get<0>(GetParam()).prefix) + name; }
  bool Scattered() const { return std::get<1>(GetParam()).name == std::string("ScatterLoading"); }

  // objcopy's options that make it write the image the device holds: for the scatter-loaded
  // layout, .data at the load address the linker gave it.
  std::vector<std::string> ObjcopyLoadAddresses() {
    if (!Scattered()) return {};
    const ToolResult symbols = RunTool(dir_, {Tool("nm"), elf_});
    EXPECT_EQ(symbols.status, 0) << symbols;
    const std::size_t at = symbols.output.find(" A _sidata");
    EXPECT_NE(at, std::string::npos) << symbols.output;
    const std::size_t start = symbols.output.rfind('\n', at) + 1;
    return {"--change-section-lma", ".data=0x" + symbols.output.substr(start, at - start)};
  }

  std::string Link() {
    const std::string source = dir_.Write("app.s", Source(0xE1F));
    const std::string script = dir_.Write("app.ld", std::get<1>(GetParam()).script);
    const std::string object = dir_.File("app.o");
    const std::string elf = dir_.File("app.elf");
    const ToolResult assembled = RunTool(dir_, {Tool("as"), source, "-o", object});
    EXPECT_EQ(assembled.status, 0) << assembled;
    // -n: no page alignment, so that the file stays small.
    const ToolResult linked = RunTool(dir_, {Tool("ld"), "-n", "-T", script, object, "-o", elf});
    EXPECT_EQ(linked.status, 0) << linked;
    return elf;
  }

  // Srec_cat's HEX of a file, read in the format given, and ours of it: both with the
  // start address the file gives, which srec_cmp compares beside the bytes.
  std::string TheirHex(const std::string& file, const std::string& format) {
    const std::string plain = file + ".srec_cat.hex";
    const ToolResult made = RunTool(dir_, {"srec_cat", file, format, "-o", plain, "-Intel"});
    EXPECT_TRUE(made.CleanSuccess()) << "srec_cat complains about " << file << ": " << made;
    return plain;
  }

  std::string OurHex(const std::string& input) {
    const std::string ours = input + ".duomira.hex";
    const test::CliRun run = test::RunCliWith({"convert", input, ours, "--to", "hex", "--start-address", "keep"});
    EXPECT_EQ(run.status, kExitSuccess) << run.err;
    return ours;
  }

  test::TempDir dir_;
  std::string elf_;
};

TEST_P(ObjcopyAgreementTest, TheFixtureIsWhatItClaims) {
  const ToolResult headers = RunTool(dir_, {"readelf", "-lhW", elf_});
  ASSERT_EQ(headers.status, 0) << headers;
  const bool elf64 = std::get<0>(GetParam()).prefix == std::string();
  EXPECT_NE(headers.output.find(elf64 ? "ELF64" : "ELF32"), std::string::npos) << headers.output;
  const bool big = std::get<0>(GetParam()).name == std::string("PowerPcBigEndian32");
  EXPECT_NE(headers.output.find(big ? "big endian" : "little endian"), std::string::npos) << headers.output;
  const bool atOffset0 = std::get<1>(GetParam()).name == std::string("HeaderInTheLoadSegment");
  EXPECT_EQ(headers.output.find("LOAD           0x000000 ") != std::string::npos, atOffset0) << headers.output;
  // .data runs in RAM and loads in flash: from a segment of its own, or from the flash
  // segment, the only one, when scattered.
  const std::string dataSegment = elf64 ? " 0x0000000020000000 0x00000000080" : " 0x20000000 0x080";
  if (!atOffset0) {
    EXPECT_EQ(headers.output.find(dataSegment) != std::string::npos, !Scattered()) << headers.output;
  }
  if (Scattered()) {
    EXPECT_EQ(headers.output.find("LOAD"), headers.output.rfind("LOAD")) << headers.output;
    const ToolResult sections = RunTool(dir_, {Tool("readelf"), "-SW", elf_});
    EXPECT_NE(sections.output.find(elf64 ? "0000000020000000" : " 20000000 "), std::string::npos) << sections.output;
  }
}

TEST_P(ObjcopyAgreementTest, ElfImageEqualsObjcopysIntelHex) {
  const std::string theirs = dir_.File("objcopy.hex");
  const ToolResult made = RunTool(dir_, Concat({{Tool("objcopy"), "-O", "ihex"}, ObjcopyLoadAddresses(), {elf_, theirs}}));
  ASSERT_EQ(made.status, 0) << made;
  const ToolResult compared = RunTool(dir_, {"srec_cmp", "-verbose", theirs, "-Intel", OurHex(elf_), "-Intel"});
  EXPECT_EQ(compared.status, 0) << "objcopy's HEX (left) against ours (right): " << compared;

  // The ELF file and the HEX of the same build are the same image.
  const test::CliRun run = test::RunCliWith({"compare", elf_, theirs});
  EXPECT_EQ(run.out, "没有差异!\n") << run.err;
  EXPECT_EQ(run.status, kExitSuccess);
}

TEST_P(ObjcopyAgreementTest, SrecFromObjcopyReadsAsSrecCatReadsIt) {
  if (Scattered()) GTEST_SKIP() << "the S-records of the other layouts cover their reading; scattering changes none of it";
  const std::vector<std::string> variants[] = {{}, {"--srec-forceS3"}, {"--srec-len=8"}, {"--srec-forceS3", "--srec-len=64"}};
  for (const std::vector<std::string>& flags : variants) {
    const std::string srec = dir_.File("objcopy.srec");
    const ToolResult made = RunTool(dir_, Concat({{Tool("objcopy"), "-O", "srec"}, flags, {elf_, srec}}));
    ASSERT_EQ(made.status, 0) << made;
    const ToolResult compared =
        RunTool(dir_, {"srec_cmp", "-verbose", TheirHex(srec, "-Motorola"), "-Intel", OurHex(srec), "-Intel"});
    EXPECT_EQ(compared.status, 0) << ::testing::PrintToString(flags)
                                  << ": srec_cat's reading (left) against ours (right): " << compared;
  }
}

INSTANTIATE_TEST_SUITE_P(Builds, ObjcopyAgreementTest,
                         ::testing::Combine(::testing::ValuesIn(kToolchains), ::testing::ValuesIn(kLayouts)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

}  // namespace
}  // namespace duomira::cli
