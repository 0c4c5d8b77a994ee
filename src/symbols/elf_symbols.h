#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "symbols/symbol_table.h"

namespace duomira::symbols {

// The symbols read from an ELF file, or why they could not be read.
struct SymbolsRead {
  std::optional<SymbolTable> table;
  std::string failure;
  bool hasSymbolTable = false;  // false for a stripped file, whose table holds only sections
};

// Reads the symbol table of an ELF file (ELF32 or ELF64, either byte order): its allocated
// sections that fit the 32-bit address space, each where it runs and, when it has bytes in
// the file, where an image of the file holds them (see image::ElfStructure::Places); and the
// function and object symbols (STT_FUNC, STT_OBJECT) with a size that lie in one of those
// sections, local, global or weak, a Thumb function's address (ARM, bit 0) made even. Fails
// with why when the headers or the symbol table are malformed or run past the file.
SymbolsRead ReadElfSymbols(std::span<const std::uint8_t> content);

}  // namespace duomira::symbols
