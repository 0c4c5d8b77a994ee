#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "image/firmware_image.h"

namespace duomira::symbols {

// How far a symbol is seen beyond its object file, in the order the choice among symbols at
// one address prefers them.
enum class Binding : std::uint8_t { kGlobal, kWeak, kLocal };

enum class SymbolType : std::uint8_t { kFunction, kObject };

// An allocated section of the build: where it runs, and where the image holds its bytes.
struct Section {
  std::uint32_t name;  // in the table's names
  std::uint32_t nameLength;
  std::uint32_t address;  // where it runs
  std::uint32_t size;
  // Where an image of the build holds its bytes; nullopt for a section without bytes (.bss).
  std::optional<std::uint32_t> load;

  // Initialised data: its bytes lie in flash, where the startup code copies them from.
  bool HoldsInitialValues() const { return load && *load != address; }
};

// A function or an object of the build, with a size.
struct Symbol {
  std::uint32_t name;  // in the table's names, as the ELF file stores it
  std::uint32_t nameLength;
  std::uint32_t address;  // where it runs; a Thumb function's bit 0 cleared
  std::uint32_t size;
  SymbolType type;
  Binding binding;
  std::uint32_t section;  // its index in the table's sections

  std::uint64_t end() const { return std::uint64_t{address} + size; }
};

// What lies at an address of an image: the symbol whose bytes it holds, or else the section,
// and the offset from its start; an address of the flash copy of initialised data is its
// initial value. Neither symbol nor section: the build puts nothing there.
struct Place {
  const Symbol* symbol = nullptr;
  const Section* section = nullptr;
  std::uint32_t offset = 0;
  bool initialValue = false;

  explicit operator bool() const { return symbol != nullptr || section != nullptr; }
};

// True when the choice among symbols at one address takes a over b: global before weak
// before local, then the name that sorts first byte by byte.
bool PreferredSymbol(Binding a, std::string_view aName, Binding b, std::string_view bName);

// The functions and objects of a build with their sections, looked up by address or by
// name. An address names the symbol whose bytes lie there: at the symbol's run address, and
// for initialised data also at its initial value's place in flash. Of several symbols that
// start at one address PreferredSymbol chooses one; where symbols overlap otherwise, the one
// that starts later names the bytes it covers. An address no symbol covers is named by its
// section.
class SymbolTable {
 public:
  SymbolTable() = default;
  // names holds every name the sections and symbols point into.
  SymbolTable(std::string names, std::vector<Section> sections, std::vector<Symbol> symbols);

  std::span<const Section> sections() const { return sections_; }
  std::span<const Symbol> symbols() const { return symbols_; }
  bool empty() const { return symbols_.empty() && sections_.empty(); }

  std::string_view NameOf(const Symbol& symbol) const { return {names_.data() + symbol.name, symbol.nameLength}; }
  std::string_view NameOf(const Section& section) const { return {names_.data() + section.name, section.nameLength}; }
  const Section& SectionOf(const Symbol& symbol) const { return sections_[symbol.section]; }

  // What lies at the address.
  Place Locate(std::uint32_t address) const;
  // The same for addresses asked in ascending order: hint, 0 at first, keeps where the last
  // one was found, so that each costs a step instead of a search.
  Place Locate(std::uint32_t address, std::size_t& hint) const;
  // The addresses around the one Locate last found with the hint that hold the same place
  // (with offsets counting on), or lie in the same gap between places.
  image::AddressRange StretchAround(std::uint32_t address, std::size_t hint) const;
  // Calls visit(Place) once for each symbol or section that covers a part of the range, in
  // ascending order, with the place of the first address of the range it covers.
  template <class Visit>
  void ForEachPlaceIn(const image::AddressRange& range, Visit&& visit) const;
  // Cuts the range into stretches of one place each, ascending and leaving no address out:
  // visit(AddressRange stretch, Place at its first address), an empty Place where the build
  // puts nothing.
  template <class Visit>
  void ForEachStretchIn(const image::AddressRange& range, Visit&& visit) const;

  // The symbols of that name, as stored or demangled, in address order.
  std::vector<const Symbol*> SymbolsNamed(std::string_view name) const;
  const Section* SectionNamed(std::string_view name) const;

  // Where an image holds the symbol's bytes: its initial values in flash for initialised
  // data, else the bytes where it runs. nullopt for a symbol without bytes (in .bss).
  std::optional<image::AddressRange> BytesOf(const Symbol& symbol) const;
  // Every range the symbol takes: where it runs, and where its initial values lie.
  std::vector<image::AddressRange> RangesOf(const Symbol& symbol) const;

 private:
  // A stretch of addresses named by one symbol or section.
  struct Piece {
    std::uint32_t first;
    std::uint32_t last;
    std::uint32_t owner;  // a symbol's or a section's index
    bool isSymbol;
    bool initialValue;
    std::uint32_t start;  // the address of the owner's first byte in this placement
  };
  Place PlaceIn(const Piece& piece, std::uint32_t address) const;
  // The index of the first piece that ends at or after the address.
  std::size_t FirstPieceFrom(std::uint32_t address) const;
  void BuildPieces();

  std::string names_;
  std::vector<Section> sections_;
  std::vector<Symbol> symbols_;
  std::vector<Piece> pieces_;                 // ascending, neither overlapping
  std::vector<std::uint32_t> symbolsByName_;  // indexes of symbols_, by stored name, then address
};

template <class Visit>
void SymbolTable::ForEachPlaceIn(const image::AddressRange& range, Visit&& visit) const {
  for (std::size_t k = FirstPieceFrom(range.first); k < pieces_.size() && pieces_[k].first <= range.last; ++k) {
    visit(PlaceIn(pieces_[k], std::max(pieces_[k].first, range.first)));
  }
}

template <class Visit>
void SymbolTable::ForEachStretchIn(const image::AddressRange& range, Visit&& visit) const {
  std::uint64_t at = range.first;
  for (std::size_t k = FirstPieceFrom(range.first); k < pieces_.size() && pieces_[k].first <= range.last; ++k) {
    const Piece& piece = pieces_[k];
    if (piece.first > at) visit(image::AddressRange{static_cast<std::uint32_t>(at), piece.first - 1}, Place{});
    const auto first = static_cast<std::uint32_t>(std::max<std::uint64_t>(piece.first, at));
    const std::uint32_t last = std::min(piece.last, range.last);
    visit(image::AddressRange{first, last}, PlaceIn(piece, first));
    at = std::uint64_t{last} + 1;
  }
  if (at <= range.last) visit(image::AddressRange{static_cast<std::uint32_t>(at), range.last}, Place{});
}

}  // namespace duomira::symbols
