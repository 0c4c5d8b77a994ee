#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/elf_files.h"
#include "support/hex_records.h"

namespace duomira::test {

// A small build: .text at 0x08000000 with main (Thumb) and helper, .data running at
// 0x20000000 with counter's initial value in flash after the code. `edit` changes main's
// third byte and counter's initial value.
inline std::vector<std::uint8_t> SmallBuildCode(bool edit) {
  std::vector<std::uint8_t> code = Sequence(0x10, 16);
  if (edit) code[2] = 0xEE;
  return code;
}

inline std::vector<std::uint8_t> SmallBuildData(bool edit) { return {static_cast<std::uint8_t>(edit ? 2 : 1), 0, 0, 0}; }

// The build as its ELF file.
inline std::string SmallBuildElf(bool edit) {
  ElfFile elf(false, false);
  const std::uint64_t text = elf.Append(SmallBuildCode(edit));
  const std::uint64_t initial = elf.Append(SmallBuildData(edit));
  elf.Add(ElfFile::Segment{1, text, 0x08000000, 0x08000000, 16, 16});
  elf.Add(ElfFile::Segment{1, initial, 0x20000000, 0x08000010, 4, 4});
  elf.Add(ElfFile::Section{".text", 1, 0x6, 0x08000000, text, 16});
  elf.Add(ElfFile::Section{".data", 1, 0x3, 0x20000000, initial, 4});
  elf.Add(ElfFile::Symbol{"main", 0x08000001, 8, 0x12, 1});
  elf.Add(ElfFile::Symbol{"helper", 0x08000009, 4, 0x12, 1});
  elf.Add(ElfFile::Symbol{"counter", 0x20000000, 4, 0x11, 2});
  return elf.Bytes();
}

// The same build as the Intel HEX file of its flash.
inline std::string SmallBuildHex(bool edit) {
  return HexText(
      {LinearAddressRecord(0x0800), DataRecord(0, SmallBuildCode(edit)), DataRecord(0x10, SmallBuildData(edit)), kEndRecord});
}

}  // namespace duomira::test
