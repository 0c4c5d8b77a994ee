#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "symbols/symbol_table.h"

namespace duomira::symbols {

// Whom a place's text is for: a program reading CSV or JSON (names as stored, the English
// mark, whatever the language) or a person reading a text report or the window (C++ names
// demangled, the mark in the chosen language).
enum class PlaceStyle { kMachine, kReader };

// A place as the reports write it: "main+0x1C", "main" at a symbol's first byte, ".rodata+0x40"
// for a byte of a section no symbol covers, and after a byte of initialised data's flash copy
// the mark " (initial value)" ("（初值）"); "" where the build puts nothing.
std::string PlaceText(const SymbolTable& table, const Place& place, PlaceStyle style);

// A symbol's name as the style shows it.
std::string SymbolName(const SymbolTable& table, const Symbol& symbol, PlaceStyle style);

// Names addresses asked in ascending order, as a report's lines ask them: a place's name is
// made once for all the addresses it covers, not once per address.
class PlaceNamer {
 public:
  PlaceNamer(const SymbolTable& table, PlaceStyle style) : table_(table), style_(style) {}

  // The text of the place at the address; it lives until the next call.
  std::string_view At(std::uint32_t address);

 private:
  const SymbolTable& table_;
  PlaceStyle style_;
  std::size_t hint_ = 0;  // where the table's lookup starts
  Place place_;           // the place last asked
  std::string text_;      // its name, then room for its offset and mark
  std::size_t nameLength_ = 0;
};

}  // namespace duomira::symbols
