#pragma once

#include <cstddef>
#include <cstdint>

namespace duomira::image::elf {

// The parts of the ELF file structure the reader needs: identification bytes, constants,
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

// The fields of the file header, a program header and a section header of one class.
struct Layout {
  std::size_t fileHeaderSize;
  Field entry;
  Field programHeaderOffset, sectionHeaderOffset;
  Field programHeaderSize, programHeaderCount, sectionHeaderSize, sectionHeaderCount, sectionNamesIndex;

  std::size_t programHeaderBytes;
  Field segmentType, segmentOffset, segmentVirtual, segmentPhysical, segmentFileSize, segmentMemorySize;

  std::size_t sectionHeaderBytes;
  Field sectionName, sectionType, sectionFlags, sectionAddress, sectionOffset, sectionSize, sectionLink, sectionInfo;
};

inline constexpr Layout kElf32 = {
    52,      {24, 4}, {28, 4}, {32, 4}, {42, 2}, {44, 2}, {46, 2}, {48, 2}, {50, 2}, 32,      {0, 4},  {4, 4},  {8, 4},
    {12, 4}, {16, 4}, {20, 4}, 40,      {0, 4},  {4, 4},  {8, 4},  {12, 4}, {16, 4}, {20, 4}, {24, 4}, {28, 4},
};

inline constexpr Layout kElf64 = {
    64,      {24, 8}, {32, 8}, {40, 8}, {54, 2}, {56, 2}, {58, 2}, {60, 2}, {62, 2}, 56,      {0, 4},  {8, 8},  {16, 8},
    {24, 8}, {32, 8}, {40, 8}, 64,      {0, 4},  {4, 4},  {8, 8},  {16, 8}, {24, 8}, {32, 8}, {40, 4}, {44, 4},
};

}  // namespace duomira::image::elf
