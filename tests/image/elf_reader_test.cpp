#include "image/elf_reader.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "support/elf_files.h"
#include "support/hex_records.h"
#include "support/images.h"
#include "support/temp_dir.h"

namespace duomira::image {
namespace {

using test::ElfFile;
using test::Sequence;

constexpr std::uint64_t kWrite = 0x1;
constexpr std::uint64_t kAlloc = 0x2;
constexpr std::uint32_t kNoBits = 8;

ReadResult Read(const std::string& bytes, FirmwareImage& image) {
  return ReadElfImage({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, image, 0xFF);
}

// A Cortex-M style build: vectors and code in flash at 0x08000000, .data run in RAM at
// 0x20000000 but loaded in flash right after the code, .bss in RAM only, and a section
// that is no part of the image (debug information).
ElfFile FlashBuild(bool is64, bool bigEndian) {
  ElfFile elf(is64, bigEndian);
  const std::uint64_t text = elf.Append(Sequence(0x10, 24));
  const std::uint64_t data = elf.Append(Sequence(0xD0, 8));
  const std::uint64_t debug = elf.Append(Sequence(0x99, 5));
  elf.Add(ElfFile::Segment{1, text, 0x08000000, 0x08000000, 24, 24});
  elf.Add(ElfFile::Segment{1, data, 0x20000000, 0x08000018, 8, 0x48});
  elf.Add(ElfFile::Segment{0x6474E551, 0, 0, 0, 0, 0});  // PT_GNU_STACK: no load
  elf.Add(ElfFile::Section{".isr_vector", 1, kAlloc, 0x08000000, text, 8});
  elf.Add(ElfFile::Section{".text", 1, kAlloc | 0x4, 0x08000008, text + 8, 16});
  elf.Add(ElfFile::Section{".data", 1, kAlloc | kWrite, 0x20000000, data, 8});
  elf.Add(ElfFile::Section{".bss", kNoBits, kAlloc | kWrite, 0x20000008, data + 8, 0x40});
  elf.Add(ElfFile::Section{".debug_info", 1, 0, 0, debug, 5});
  return elf;
}

const test::Runs kFlashImage = {{0x08000000, [] {
                                   std::vector<std::uint8_t> bytes = Sequence(0x10, 24);
                                   const std::vector<std::uint8_t> data = Sequence(0xD0, 8);
                                   bytes.insert(bytes.end(), data.begin(), data.end());
                                   return bytes;
                                 }()}};

TEST(ElfReaderTest, SectionsAtTheirLoadAddressesInEveryClassAndByteOrder) {
  for (const bool is64 : {false, true}) {
    for (const bool bigEndian : {false, true}) {
      FirmwareImage image;
      ASSERT_TRUE(Read(FlashBuild(is64, bigEndian).Bytes(), image)) << is64 << bigEndian;
      EXPECT_EQ(test::RunsOf(image), kFlashImage) << is64 << bigEndian;
      EXPECT_EQ(image.format(), FileFormat::kElf);
      EXPECT_EQ(image.kind(), ImageKind::kRecords);
      EXPECT_EQ(image.fill(), 0xFF);
    }
  }
}

// The entry point is the start address; 0 says there is none, and one beyond 32 bits is
// dropped with a warning.
TEST(ElfReaderTest, TheEntryPointIsTheStartAddress) {
  const struct {
    bool is64;
    std::uint64_t entry;
    std::optional<std::uint32_t> start;
    std::vector<LoadWarning> warnings;
  } cases[] = {
      {false, 0x08000145, 0x08000145, {}},
      {true, 0xFFFFFFFF, 0xFFFFFFFF, {}},
      {false, 0, std::nullopt, {}},
      {true,
       0x100000000,
       std::nullopt,
       {{std::nullopt, "the entry point 0x100000000 lies beyond 0xFFFFFFFF: the image keeps no start address"}}},
  };
  for (const auto& c : cases) {
    for (const bool bigEndian : {false, true}) {
      ElfFile elf = FlashBuild(c.is64, bigEndian);
      elf.SetEntry(c.entry);
      FirmwareImage image;
      const ReadResult read = Read(elf.Bytes(), image);
      ASSERT_TRUE(read) << c.entry;
      EXPECT_EQ(image.startAddress(), c.start) << c.entry << bigEndian;
      EXPECT_EQ(read.warnings(), c.warnings) << c.entry;
      EXPECT_EQ(test::RunsOf(image), kFlashImage);
    }
  }
}

TEST(ElfReaderTest, WhatEachLayoutLoads) {
  const struct {
    const char* name;
    std::string bytes;
    test::Runs runs;
  } cases[] = {
      {"WithoutSectionHeadersTheSegmentsFileBytes",
       [] {
         ElfFile elf = FlashBuild(false, false);
         elf.WithoutSectionHeaders();
         return elf.Bytes();
       }(),
       kFlashImage},
      // The segment starts at offset 0 and holds the file header, which is in no section.
      {"SegmentFromOffset0",
       [] {
         ElfFile elf(false, true);
         const std::uint64_t code = elf.Append(Sequence(1, 4));
         elf.Add(ElfFile::Segment{1, 0, 0x1000, 0x9000, code + 4, code + 4});
         elf.Add(ElfFile::Section{".text", 1, kAlloc, 0x1000 + code, code, 4});
         return elf.Bytes();
       }(),
       {{0x9000 + 52, Sequence(1, 4)}}},
      // Without physical addresses (all 0, two segments elsewhere) sections sit at their own.
      {"NoPhysicalAddresses",
       [] {
         ElfFile elf(true, false);
         const std::uint64_t a = elf.Append({1, 2});
         const std::uint64_t b = elf.Append({3});
         elf.Add(ElfFile::Segment{1, a, 0x400000, 0, 2, 2});
         elf.Add(ElfFile::Segment{1, b, 0x600000, 0, 1, 1});
         elf.Add(ElfFile::Section{".a", 1, kAlloc, 0x400000, a, 2});
         elf.Add(ElfFile::Section{".b", 1, kAlloc, 0x600000, b, 1});
         return elf.Bytes();
       }(),
       {{0x400000, {1, 2}}, {0x600000, {3}}}},
      // The same file without section headers: each segment where it runs, not all at 0.
      {"NoPhysicalAddressesWithoutSectionHeaders",
       [] {
         ElfFile elf(true, false);
         const std::uint64_t a = elf.Append({1, 2});
         const std::uint64_t b = elf.Append({3});
         elf.Add(ElfFile::Segment{1, a, 0x400000, 0, 2, 2});
         elf.Add(ElfFile::Segment{1, b, 0x600000, 0, 1, 1});
         elf.WithoutSectionHeaders();
         return elf.Bytes();
       }(),
       {{0x400000, {1, 2}}, {0x600000, {3}}}},
      // Scatter loading: one load region in flash holds the code and the bytes of .data,
      // which runs in RAM; the device holds those bytes in flash, right after the code.
      {"ScatterLoadedDataInTheFlashSegment",
       [] {
         ElfFile elf(false, false);
         const std::uint64_t code = elf.Append(Sequence(0x10, 8));
         const std::uint64_t data = elf.Append(Sequence(0xD0, 4));
         elf.Add(ElfFile::Segment{1, code, 0x08000000, 0x08000000, 12, 12});
         elf.Add(ElfFile::Section{".text", 1, kAlloc | 0x4, 0x08000000, code, 8});
         elf.Add(ElfFile::Section{".data", 1, kAlloc | kWrite, 0x20000000, data, 4});
         return elf.Bytes();
       }(),
       {{0x08000000, {0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0xD0, 0xD1, 0xD2, 0xD3}}}},
      // Of two segments whose file bytes hold a section, the first program header counts.
      {"TheFirstSegmentThatHoldsTheSection",
       [] {
         ElfFile elf(false, false);
         const std::uint64_t code = elf.Append(Sequence(1, 8));
         elf.Add(ElfFile::Segment{1, code + 4, 0x3000, 0x3000, 4, 4});
         elf.Add(ElfFile::Segment{1, code, 0x1000, 0x1000, 8, 8});
         elf.Add(ElfFile::Segment{1, code + 2, 0x2000, 0x2000, 6, 6});
         elf.Add(ElfFile::Section{".a", 1, kAlloc, 0, code, 2});
         elf.Add(ElfFile::Section{".b", 1, kAlloc, 0, code + 6, 2});
         elf.Add(ElfFile::Section{".c", 1, kAlloc, 0x8000, code + 8, 0});
         return elf.Bytes();
       }(),
       {{0x1000, {1, 2}}, {0x3002, {7, 8}}}},
      {"SectionInNoSegmentAtItsAddress",
       [] {
         ElfFile elf(false, false);
         elf.Add(ElfFile::Section{".rodata", 1, kAlloc, 0x300, elf.Append({7, 8}), 2});
         return elf.Bytes();
       }(),
       {{0x300, {7, 8}}}},
      {"LaterSectionWins",
       [] {
         ElfFile elf(false, false);
         elf.Add(ElfFile::Section{".one", 1, kAlloc, 0x10, elf.Append({1, 1, 1}), 3});
         elf.Add(ElfFile::Section{".two", 1, kAlloc, 0x11, elf.Append({2}), 1});
         return elf.Bytes();
       }(),
       {{0x10, {1, 2, 1}}}},
      {"NothingToLoad",
       [] {
         ElfFile elf(true, true);
         elf.Add(ElfFile::Section{".bss", kNoBits, kAlloc, 0x20000000, 0, 0x100});
         elf.Add(ElfFile::Section{".empty", 1, kAlloc, 0x100, 0, 0});
         elf.Add(ElfFile::Section{".comment", 1, 0, 0, elf.Append({1, 2, 3}), 3});
         return elf.Bytes();
       }(),
       {}},
      {"HeaderOnly", ElfFile(false, false).Bytes(), {}},
      {"LastByteAt0xFFFFFFFF",
       [] {
         ElfFile elf(true, false);
         elf.Add(ElfFile::Section{".top", 1, kAlloc, 0xFFFFFFFE, elf.Append({5, 6}), 2});
         return elf.Bytes();
       }(),
       {{0xFFFFFFFE, {5, 6}}}},
  };
  for (const auto& c : cases) {
    FirmwareImage image;
    const ReadResult read = Read(c.bytes, image);
    ASSERT_TRUE(read) << c.name << ": " << read.failure()->reason;
    EXPECT_EQ(test::RunsOf(image), c.runs) << c.name;
  }
}

// Every header, offset and size is checked against the file before a byte is read.
TEST(ElfReaderTest, MalformedFilesFailWithTheirReason) {
  const std::string build = FlashBuild(false, false).Bytes();
  // Where the file header says the program and the section header tables start.
  const auto tableAt = [&build](std::size_t field) {
    return static_cast<std::size_t>(static_cast<std::uint8_t>(build[field]) | static_cast<std::uint8_t>(build[field + 1]) << 8);
  };
  const auto patched = [&build](std::size_t at, std::vector<std::uint8_t> bytes) {
    std::string copy = build;
    for (std::size_t k = 0; k < bytes.size(); ++k) copy[at + k] = static_cast<char>(bytes[k]);
    return copy;
  };
  const auto withSection = [](ElfFile::Section section) {
    ElfFile elf(true, false);
    elf.Append({1, 2, 3, 4});
    elf.Add(section);
    return elf.Bytes();
  };
  const struct {
    const char* name;
    std::string bytes;
    std::string reason;
  } cases[] = {
      {"Empty", "", "the file does not start with the ELF magic bytes 7F 45 4C 46"},
      {"NoMagic",
       "\x7F"
       "ELG" +
           build.substr(4),
       "the file does not start with the ELF magic bytes 7F 45 4C 46"},
      {"MagicOnly", build.substr(0, 4), "the file ends inside the ELF header"},
      {"CutInTheHeader", build.substr(0, 51), "the file ends inside the ELF header"},
      {"Class3", patched(4, {3}), "ELF class 3 is neither 1 (32-bit) nor 2 (64-bit)"},
      {"Encoding0", patched(5, {0}), "ELF data encoding 0 is neither 1 (little endian) nor 2 (big endian)"},
      {"CutShort", build.substr(0, build.size() - 1), "the section header table runs past the end of the file"},
      {"ProgramTableBeyond", patched(28, {0xF0, 0xFF, 0xFF, 0xFF}), "the program header table runs past the end of the file"},
      {"SmallProgramHeaders", patched(42, {31}), "the program header size is 31, less than 32"},
      {"SmallSectionHeaders", patched(46, {39}), "the section header size is 39, less than 40"},
      {"SegmentBeyond", patched(tableAt(28) + 32 + 4, {0xFF, 0xFF, 0xFF, 0x7F}),
       "the segment of program header 1 runs past the end of the file"},
      {"SectionBeyond", withSection({".text", 1, kAlloc, 0x100, 64, 0xFFFFFFFFFFFFFFF0}),
       "section 1 (.text) runs past the end of the file"},
      {"AboveTheAddressSpace", withSection({".far", 1, kAlloc, 0x100000000, 64, 4}),
       "section 1 (.far) loads at 0x100000000, beyond 0xFFFFFFFF"},
      {"AcrossTheTop", withSection({".top", 1, kAlloc, 0xFFFFFFFE, 64, 4}),
       "section 1 (.top) loads at 0xFFFFFFFE, beyond 0xFFFFFFFF"},
      // Sections or segments over the same bytes would define more than the file holds.
      {"SectionsSharingTheFilesBytes",
       [] {
         ElfFile elf(true, false);
         const std::uint64_t bytes = elf.Append(std::vector<std::uint8_t>(256, 0xA5));
         for (int k = 0; k < 40; ++k) elf.Add(ElfFile::Section{".s", 1, kAlloc, 0x1000, bytes, 256});
         return elf.Bytes();
       }(),
       "the sections define 10240 bytes, more than the 3139 bytes of the file: they share the file's bytes"},
      {"SegmentsSharingTheFilesBytes",
       [] {
         ElfFile elf(false, false);
         const std::uint64_t bytes = elf.Append(std::vector<std::uint8_t>(256, 0xA5));
         for (std::uint32_t k = 0; k < 20; ++k) elf.Add(ElfFile::Segment{1, bytes, 0x1000 * k, 0x1000 * k, 256, 256});
         elf.WithoutSectionHeaders();
         return elf.Bytes();
       }(),
       "the segments define 5120 bytes, more than the 948 bytes of the file: they share the file's bytes"},
      {"ExtendedCountBeyond",
       [&] {
         // A section count of 0 points to section header 0, whose size field then counts.
         std::string copy = patched(48, {0, 0});
         copy[tableAt(32) + 20] = '\x7F';
         return copy;
       }(),
       "the section header table runs past the end of the file"},
  };
  for (const auto& c : cases) {
    FirmwareImage image;
    const ReadResult read = Read(c.bytes, image);
    ASSERT_FALSE(read) << c.name;
    EXPECT_EQ(read.failure(), (LoadFailure{std::nullopt, c.reason})) << c.name;
  }
}

TEST(ElfReaderTest, TheMagicBytes) {
  const auto magic = [](const std::string& bytes) {
    return HasElfMagic({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
  };
  EXPECT_TRUE(
      magic("\x7F"
            "ELF"));
  EXPECT_TRUE(magic(FlashBuild(true, true).Bytes()));
  EXPECT_FALSE(
      magic("\x7F"
            "EL"));
  EXPECT_FALSE(
      magic("\x7F"
            "elf"));
  EXPECT_FALSE(magic(":00000001FF"));
}

}  // namespace
}  // namespace duomira::image
