/*
 * Indexes symbols and sections for two kinds of query. Name lookups use symbolsByName_, sorted by
 * name and then address. Address lookups use pieces_, a sorted list of non-overlapping stretches,
 * each owned by one symbol or section. BuildPieces flattens the symbols' stretches, initial-value
 * copies included, so the preferred symbol wins where they overlap, then fills the gaps with the
 * sections' stretches, flattened the same way. Locate and StretchAround search pieces_ either by
 * binary search or by a short walk from a caller's hint, as PlaceNamer uses them for ascending
 * addresses.
 */
#include "symbols/symbol_table.h"

#include <algorithm>
#include <tuple>

#include "symbols/demangled_name.h"

namespace duomira::symbols {
namespace {

constexpr std::uint64_t kAddressSpace = std::uint64_t{1} << 32;

}  // namespace

bool PreferredSymbol(Binding a, std::string_view aName, Binding b, std::string_view bName) {
  // Compares the bindings' enumerator values first, then the names byte by byte; the lesser symbol
  // is the one kept where several start at one address.
  return std::tie(a, aName) < std::tie(b, bName);
}

SymbolTable::SymbolTable(std::string names, std::vector<Section> sections, std::vector<Symbol> symbols)
    : names_(std::move(names)), sections_(std::move(sections)), symbols_(std::move(symbols)) {
  symbolsByName_.resize(symbols_.size());
  for (std::uint32_t k = 0; k < symbolsByName_.size(); ++k) symbolsByName_[k] = k;
  // Sorting indexes rather than symbols leaves symbols_ in reader order, so Piece::owner and the
  // pointers in Place stay valid; equal names sort by address.
  std::sort(symbolsByName_.begin(), symbolsByName_.end(), [this](std::uint32_t a, std::uint32_t b) {
    return std::tuple(NameOf(symbols_[a]), symbols_[a].address) < std::tuple(NameOf(symbols_[b]), symbols_[b].address);
  });
  BuildPieces();
}

// Section at 0x20000000 loaded at 0x08004000, symbol at 0x20000010 of size 8: initialised data
// gives 0x08004010-0x08004017. No load address gives nullopt, and other loaded sections give the
// range where the symbol runs.
std::optional<image::AddressRange> SymbolTable::BytesOf(const Symbol& symbol) const {
  const Section& section = SectionOf(symbol);
  if (!section.load) return std::nullopt;
  if (!section.HoldsInitialValues()) return image::AddressRange{symbol.address, static_cast<std::uint32_t>(symbol.end() - 1)};
  // A symbol that starts before its section has no offset into the copy.
  if (symbol.address < section.address) return std::nullopt;
  const std::uint64_t start = std::uint64_t{*section.load} + (symbol.address - section.address);
  if (start + symbol.size > kAddressSpace) return std::nullopt;
  return image::AddressRange{static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(start + symbol.size - 1)};
}

std::vector<image::AddressRange> SymbolTable::RangesOf(const Symbol& symbol) const {
  std::vector<image::AddressRange> ranges = {{symbol.address, static_cast<std::uint32_t>(symbol.end() - 1)}};
  // The flash range is added only when it differs from where the symbol runs.
  if (const auto bytes = BytesOf(symbol); bytes && bytes->first != symbol.address) ranges.push_back(*bytes);
  return ranges;
}

namespace {

// Stretches that overlap made into ones that do not, given in ascending order of their first
// address, the one to keep first among those that start together: where stretches overlap,
// the one that starts later takes the addresses it covers, and the one it interrupted goes
// on after it.
template <class Piece>
std::vector<Piece> Flatten(const std::vector<Piece>& stretches) {
  std::vector<Piece> flat;
  std::vector<Piece> open;   // stretches that started and may not have ended, the latest last
  std::uint64_t cursor = 0;  // the first address not yet handed out
  // Emits parts of the latest open stretch from cursor up to limit. It pops a stretch that ended
  // behind the cursor, and when the top ends before limit, the stretch beneath it resumes.
  const auto handOutUpTo = [&](std::uint64_t limit) {
    while (!open.empty() && cursor < limit) {
      const Piece& top = open.back();
      const std::uint64_t topEnd = std::uint64_t{top.last} + 1;
      if (topEnd <= cursor) {
        open.pop_back();
        continue;
      }
      const std::uint64_t to = std::min(topEnd, limit);
      Piece part = top;
      part.first = static_cast<std::uint32_t>(cursor);
      part.last = static_cast<std::uint32_t>(to - 1);
      flat.push_back(part);
      cursor = to;
      if (to == topEnd) open.pop_back();
    }
  };
  // e.g. A 0x100-0x1FF, then B 0x140-0x15F: A gives 0x100-0x13F, B gives 0x140-0x15F, and A
  // resumes at 0x160-0x1FF.
  for (std::size_t k = 0; k < stretches.size(); ++k) {
    if (k > 0 && stretches[k].first == stretches[k - 1].first) continue;  // the first of them was kept
    handOutUpTo(stretches[k].first);
    cursor = stretches[k].first;
    open.push_back(stretches[k]);
  }
  // Hands out whatever is still open, up to the end of the address space.
  handOutUpTo(kAddressSpace);
  return flat;
}

}  // namespace

void SymbolTable::BuildPieces() {
  std::vector<Piece> symbolPieces;
  symbolPieces.reserve(symbols_.size());
  for (std::uint32_t k = 0; k < symbols_.size(); ++k) {
    const Symbol& symbol = symbols_[k];
    const auto last = static_cast<std::uint32_t>(symbol.end() - 1);
    // start equals first here, and Flatten copies start into every part it cuts, so a resumed part
    // still counts its offset from the symbol's first byte.
    symbolPieces.push_back({symbol.address, last, k, true, false, symbol.address});
    const auto bytes = BytesOf(symbol);
    if (bytes && bytes->first != symbol.address) symbolPieces.push_back({bytes->first, bytes->last, k, true, true, bytes->first});
  }
  // Among stretches starting together, the preferred symbol comes first, which Flatten keeps while
  // dropping the rest.
  std::sort(symbolPieces.begin(), symbolPieces.end(), [this](const Piece& a, const Piece& b) {
    if (a.first != b.first) return a.first < b.first;
    const Symbol& sa = symbols_[a.owner];
    const Symbol& sb = symbols_[b.owner];
    return PreferredSymbol(sa.binding, NameOf(sa), sb.binding, NameOf(sb));
  });
  const std::vector<Piece> named = Flatten(symbolPieces);

  std::vector<Piece> sectionPieces;
  for (std::uint32_t k = 0; k < sections_.size(); ++k) {
    const Section& section = sections_[k];
    if (section.size == 0) continue;
    const auto place = [&](std::uint32_t start, bool initial) {
      sectionPieces.push_back({start, static_cast<std::uint32_t>(start + (section.size - 1)), k, false, initial, start});
    };
    // A section with a load address gets a piece there, marked initial value when the copy lies
    // elsewhere; initialised data also gets one where it runs, and a section without a load
    // address gets only that one.
    if (section.load) place(*section.load, section.HoldsInitialValues());
    if (!section.load || section.HoldsInitialValues()) place(section.address, false);
  }
  // stable_sort keeps the section listed first ahead of others that start with it, and that one is
  // what Flatten keeps.
  std::stable_sort(sectionPieces.begin(), sectionPieces.end(), [](const Piece& a, const Piece& b) { return a.first < b.first; });

  // The sections name what no symbol does.
  std::size_t next = 0;
  // Cuts the symbol pieces out of each section piece; both lists ascend, so next only moves
  // forward across all sections.
  for (const Piece& section : Flatten(sectionPieces)) {
    std::uint64_t at = section.first;
    while (at <= section.last) {
      while (next < named.size() && named[next].last < at) ++next;
      if (next < named.size() && named[next].first <= at) {
        // Jumps past the covering symbol piece; at is 64-bit, so a piece ending at 0xFFFFFFFF
        // still ends the loop.
        at = std::uint64_t{named[next].last} + 1;
        continue;
      }
      // The gap runs to the section's end or to just before the next symbol piece.
      const std::uint64_t to = next < named.size() ? std::min<std::uint64_t>(section.last, named[next].first - 1) : section.last;
      Piece part = section;
      part.first = static_cast<std::uint32_t>(at);
      part.last = static_cast<std::uint32_t>(to);
      pieces_.push_back(part);
      at = to + 1;
    }
  }
  pieces_.insert(pieces_.end(), named.begin(), named.end());
  // Section and symbol pieces do not overlap, so sorting by first address leaves last ascending
  // too, which the partition_point search needs.
  std::sort(pieces_.begin(), pieces_.end(), [](const Piece& a, const Piece& b) { return a.first < b.first; });
}

Place SymbolTable::PlaceIn(const Piece& piece, std::uint32_t address) const {
  Place place;
  if (piece.isSymbol) {
    place.symbol = &symbols_[piece.owner];
    place.section = &sections_[place.symbol->section];
  } else {
    place.section = &sections_[piece.owner];
  }
  // Counts from the stretch's start even for a part cut by Flatten.
  place.offset = address - piece.start;
  place.initialValue = piece.initialValue;
  return place;
}

std::size_t SymbolTable::FirstPieceFrom(std::uint32_t address) const {
  // The index of the first piece that ends at or after the address, or pieces_.size().
  return static_cast<std::size_t>(
      std::partition_point(pieces_.begin(), pieces_.end(), [address](const Piece& p) { return p.last < address; }) -
      pieces_.begin());
}

Place SymbolTable::Locate(std::uint32_t address) const {
  const std::size_t k = FirstPieceFrom(address);
  // An address in a gap or past every piece gets an empty place.
  if (k == pieces_.size() || pieces_[k].first > address) return {};
  return PlaceIn(pieces_[k], address);
}

Place SymbolTable::Locate(std::uint32_t address, std::size_t& hint) const {
  // A few steps forward from the last place; a search when the address lies behind it or far ahead.
  constexpr std::size_t kSteps = 8;
  std::size_t k = hint;
  // Walks at most eight pieces forward, and only when the hint is not already past the address.
  if (k < pieces_.size() && (k == 0 || pieces_[k - 1].last < address)) {
    for (std::size_t step = 0; step < kSteps && k < pieces_.size() && pieces_[k].last < address; ++step) ++k;
  }
  // Falls back to the binary search when the hint was out of range, the walk fell short, or the
  // address lies behind the hint.
  if (k > pieces_.size() || (k < pieces_.size() && pieces_[k].last < address) || (k > 0 && pieces_[k - 1].last >= address)) {
    k = FirstPieceFrom(address);
  }
  // The hint is left at the piece found or, for a gap, at the piece after it, which StretchAround
  // relies on.
  hint = k;
  if (k == pieces_.size() || pieces_[k].first > address) return {};
  return PlaceIn(pieces_[k], address);
}

image::AddressRange SymbolTable::StretchAround(std::uint32_t address, std::size_t hint) const {
  // Inside a piece, the stretch is that piece. Otherwise it is the gap between the pieces around
  // the hint; e.g. a piece ending at 0x0FF and the next starting at 0x200 give 0x100-0x1FF.
  if (hint < pieces_.size() && pieces_[hint].first <= address) return {pieces_[hint].first, pieces_[hint].last};
  const std::uint32_t first = hint > 0 ? pieces_[hint - 1].last + 1 : 0;
  const std::uint32_t last = hint < pieces_.size() ? pieces_[hint].first - 1 : 0xFFFFFFFF;
  return {first, last};
}

std::vector<const Symbol*> SymbolTable::SymbolsNamed(std::string_view name) const {
  std::vector<const Symbol*> found;
  const auto first = std::partition_point(symbolsByName_.begin(), symbolsByName_.end(),
                                          [&](std::uint32_t k) { return NameOf(symbols_[k]) < name; });
  // Exact stored names come first, found by binary search in the sorted index.
  for (auto k = first; k != symbolsByName_.end() && NameOf(symbols_[*k]) == name; ++k) found.push_back(&symbols_[*k]);
  if (!found.empty()) return found;
  // A C++ name as people write it: the symbols whose demangled name it is.
  for (const std::uint32_t k : symbolsByName_) {
    // Demangles every mangled name on each call that finds no exact match.
    if (IsMangled(NameOf(symbols_[k])) && DemangledName(NameOf(symbols_[k])) == name) found.push_back(&symbols_[k]);
  }
  // Demangled matches come out in stored-name order, so they are re-sorted by address as exact
  // matches already are.
  std::sort(found.begin(), found.end(), [](const Symbol* a, const Symbol* b) { return a->address < b->address; });
  return found;
}

const Section* SymbolTable::SectionNamed(std::string_view name) const {
  for (const Section& section : sections_) {
    // The first section of that name in table order.
    if (NameOf(section) == name) return &section;
  }
  return nullptr;
}

}  // namespace duomira::symbols
