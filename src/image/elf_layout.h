#pragma once

#include <cstddef>
#include <cstdint>

namespace duomira::image::elf {

// The parts of the ELF file structure the readers need: identification bytes, constants,
// and where each field sits in the headers of either class.

inline constexpr std::uint8_t kMagic[4] = {0x7F, 'E', 'L', 'F'};
inline constexpr std::size_t kIdentBytes = 16;
inline constexpr std::size_t kClassAt = 4;  // 1: ELF32, 2: ELF64
inline constexpr std::size_t kDataAt = 5;   // 1: little endian, 2: big endian

inline constexpr std::uint32_t kLoadSegment = 1;      // PT_LOAD
inline constexpr std::uint32_t kNoBitsSection = 8;    // SHT_NOBITS
inline constexpr std::uint64_t kAllocatedFlag = 0x2;  // SHF_ALLOC
// A header field that cannot hold its value points to a field of section header 0.
inline constexpr std::uint64_t kProgramHeadersInSection0 = 0xFFFF;  // PN_XNUM
inline constexpr std::uint64_t kIndexInSection0 = 0xFFFF;           // SHN_XINDEX

// A field: its offset in its header and its width in bytes.
struct Field {
  std::size_t at;
  std::size_t width;
};

inline constexpr std::uint32_t kSymbolTableSection = 2;  // SHT_SYMTAB
inline constexpr std::uint32_t kObjectSymbol = 1;        // STT_OBJECT
inline constexpr std::uint32_t kFunctionSymbol = 2;      // STT_FUNC
inline constexpr std::uint32_t kLocalBinding = 0;        // STB_LOCAL
inline constexpr std::uint32_t kGlobalBinding = 1;       // STB_GLOBAL
inline constexpr std::uint32_t kWeakBinding = 2;         // STB_WEAK
// Section indexes of a symbol from this one on are no section's: absolute, common, etc.
inline constexpr std::uint64_t kReservedSectionIndexes = 0xFF00;

// The fields of the file header, a program header, a section header and a symbol of one class.
struct Layout {
  std::size_t fileHeaderSize;
  Field entry;
  Field programHeaderOffset, sectionHeaderOffset;
  Field programHeaderSize, programHeaderCount, sectionHeaderSize, sectionHeaderCount, sectionNamesIndex;

  std::size_t programHeaderBytes;
  Field segmentType, segmentOffset, segmentVirtual, segmentPhysical, segmentFileSize, segmentMemorySize;

  std::size_t sectionHeaderBytes;
  Field sectionName, sectionType, sectionFlags, sectionAddress, sectionOffset, sectionSize, sectionLink, sectionInfo,
      sectionEntrySize;

  std::size_t symbolBytes;
  Field symbolName, symbolValue, symbolSize, symbolInfo, symbolSection;
};

inline constexpr Layout kElf32 = {
    .fileHeaderSize = 52,
    .entry = {24, 4},
    .programHeaderOffset = {28, 4},
    .sectionHeaderOffset = {32, 4},
    .programHeaderSize = {42, 2},
    .programHeaderCount = {44, 2},
    .sectionHeaderSize = {46, 2},
    .sectionHeaderCount = {48, 2},
    .sectionNamesIndex = {50, 2},
    .programHeaderBytes = 32,
    .segmentType = {0, 4},
    .segmentOffset = {4, 4},
    .segmentVirtual = {8, 4},
    .segmentPhysical = {12, 4},
    .segmentFileSize = {16, 4},
    .segmentMemorySize = {20, 4},
    .sectionHeaderBytes = 40,
    .sectionName = {0, 4},
    .sectionType = {4, 4},
    .sectionFlags = {8, 4},
    .sectionAddress = {12, 4},
    .sectionOffset = {16, 4},
    .sectionSize = {20, 4},
    .sectionLink = {24, 4},
    .sectionInfo = {28, 4},
    .sectionEntrySize = {36, 4},
    .symbolBytes = 16,
    .symbolName = {0, 4},
    .symbolValue = {4, 4},
    .symbolSize = {8, 4},
    .symbolInfo = {12, 1},
    .symbolSection = {14, 2},
};

inline constexpr Layout kElf64 = {
    .fileHeaderSize = 64,
    .entry = {24, 8},
    .programHeaderOffset = {32, 8},
    .sectionHeaderOffset = {40, 8},
    .programHeaderSize = {54, 2},
    .programHeaderCount = {56, 2},
    .sectionHeaderSize = {58, 2},
    .sectionHeaderCount = {60, 2},
    .sectionNamesIndex = {62, 2},
    .programHeaderBytes = 56,
    .segmentType = {0, 4},
    .segmentOffset = {8, 8},
    .segmentVirtual = {16, 8},
    .segmentPhysical = {24, 8},
    .segmentFileSize = {32, 8},
    .segmentMemorySize = {40, 8},
    .sectionHeaderBytes = 64,
    .sectionName = {0, 4},
    .sectionType = {4, 4},
    .sectionFlags = {8, 8},
    .sectionAddress = {16, 8},
    .sectionOffset = {24, 8},
    .sectionSize = {32, 8},
    .sectionLink = {40, 4},
    .sectionInfo = {44, 4},
    .sectionEntrySize = {56, 8},
    .symbolBytes = 24,
    .symbolName = {0, 4},
    .symbolValue = {8, 8},
    .symbolSize = {16, 8},
    .symbolInfo = {4, 1},
    .symbolSection = {6, 2},
};

}  // namespace duomira::image::elf
