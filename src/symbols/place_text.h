#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "image/hex_digits.h"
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

// Writes an offset behind a name as the reports do, "+0x1C", and nothing for offset 0;
// returns the end.
inline char* PutOffset(char* out, std::uint32_t offset) {
  if (offset == 0) return out;
  out[0] = '+';
  out[1] = '0';
  out[2] = 'x';
  return image::PutAddress(out + 3, offset, 8 - std::countl_zero(offset) / 4);
}

// Names addresses asked in ascending order, as a report's lines ask them: the place of the
// last address serves the next ones it covers, and its name is made once for all of them.
class PlaceNamer {
 public:
  PlaceNamer(const SymbolTable& table, PlaceStyle style) : table_(table), style_(style) {}

  // The text of the place at the address; it lives until the next call.
  std::string_view At(std::uint32_t address) {
    Seek(address);
    return Text();
  }
  // At in steps, for a caller that may not need the text or writes it where it wants: finds
  // the place of the address; then its text, or the most bytes that text takes and the text
  // written at out (returning its end).
  void Seek(std::uint32_t address) {
    if (address >= stretchFirst_ && address <= stretchLast_) {
      address_ = address;  // the same place further on
    } else {
      SeekElsewhere(address);
    }
  }
  std::string_view Text();
  std::size_t MaxLength() const { return place_ ? nameLength_ + kMaxTail : 0; }
  char* Put(char* out) const {
    if (!place_) return out;
    // Inline: a report's lines write one each. A short name goes as one copy of a fixed
    // size, which needs no call: both text_ and the room a caller gives hold kMaxTail bytes
    // beyond the name, and what lands behind it is written over next.
    if (out != text_.data()) {
      if (nameLength_ <= kShortName) {
        std::memcpy(out, text_.data(), kShortName);
      } else {
        std::memcpy(out, text_.data(), nameLength_);
      }
    }
    out = PutOffset(out + nameLength_, offset());
    return place_.initialValue ? PutInitialValueMark(out) : out;
  }

  // Room for "+0x" and eight digits, and for the mark in either language.
  static constexpr std::size_t kMaxTail = 3 + 8 + 32;
  static constexpr std::size_t kShortName = 32;
  static_assert(kShortName <= kMaxTail);

  // The place last sought: its owner (symbol, section, whether an initial value), its
  // offset, and its text without offset and mark. They change with the next Seek, the name
  // only when the owner does (counted by NameChanges).
  const Place& owner() const { return place_; }
  std::uint32_t offset() const { return address_ - start_; }
  std::string_view name() const { return {text_.data(), nameLength_}; }
  std::uint64_t NameChanges() const { return nameChanges_; }
  // The addresses around the one last sought that hold its place too: Seek of one of them
  // changes only the offset.
  std::uint64_t StretchFirst() const { return stretchFirst_; }
  std::uint64_t StretchLast() const { return stretchLast_; }

 private:
  void SeekElsewhere(std::uint32_t address);
  char* PutInitialValueMark(char* out) const;

  const SymbolTable& table_;
  PlaceStyle style_;
  std::size_t hint_ = 0;  // where the table's lookup starts
  // The addresses around the last one that hold its place; none before the first call.
  std::uint64_t stretchFirst_ = 1;
  std::uint64_t stretchLast_ = 0;
  std::uint32_t address_ = 0;  // the address last asked
  Place place_;                // the place where the stretch was found; its offset not kept up
  std::uint32_t start_ = 0;    // the address of offset 0 of that place (modulo 2^32)
  std::string text_;           // its name, then room for its offset and mark
  std::size_t nameLength_ = 0;
  std::uint64_t nameChanges_ = 0;
};

}  // namespace duomira::symbols
