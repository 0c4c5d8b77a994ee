/*
 * Builds the text of a place: a name, then an optional "+0x" offset and an initial-value mark.
 * PlaceText builds it in one call. PlaceNamer keeps the name in text_ with kMaxTail bytes of room
 * behind it. It rebuilds the name only when the symbol or section changes, and on each Text call
 * it writes the offset and the mark into that room.
 */
#include "symbols/place_text.h"

#include <algorithm>

#include "symbols/demangled_name.h"
#include "texts/core_texts.h"

namespace duomira::symbols {
namespace {

std::string_view InitialValueMark(PlaceStyle style) {
  // Machine output always gets the English mark; reader output gets the mark's text in the chosen
  // language.
  return style == PlaceStyle::kMachine ? texts::kInitialValueMark.english : std::string_view(texts::kInitialValueMark);
}

// The name a place's text starts with.
std::string BaseName(const SymbolTable& table, const Place& place, PlaceStyle style) {
  // A symbol wins over its section; with neither the name is empty.
  if (place.symbol != nullptr) return SymbolName(table, *place.symbol, style);
  if (place.section != nullptr) return std::string(table.NameOf(*place.section));
  return {};
}

constexpr std::size_t kMaxTail = PlaceNamer::kMaxTail;

// After the offset of a byte of initialised data's flash copy; returns the end.
char* PutMark(char* p, PlaceStyle style) {
  const std::string_view mark = InitialValueMark(style);
  return std::copy(mark.begin(), mark.end(), p);
}

char* PutOffsetAndMark(char* p, std::uint32_t offset, bool initialValue, PlaceStyle style) {
  p = PutOffset(p, offset);
  return initialValue ? PutMark(p, style) : p;
}

}  // namespace

std::string SymbolName(const SymbolTable& table, const Symbol& symbol, PlaceStyle style) {
  const std::string_view stored = table.NameOf(symbol);
  return style == PlaceStyle::kReader ? DemangledName(stored) : std::string(stored);
}

std::string PlaceText(const SymbolTable& table, const Place& place, PlaceStyle style) {
  if (!place) return {};
  std::string text = BaseName(table, place, style);
  const std::size_t nameLength = text.size();
  // Room for the longest tail is reserved first, then the string is cut back to where
  // PutOffsetAndMark stopped; e.g. "main" with offset 0x1C ends after "main+0x1C".
  text.resize(nameLength + kMaxTail);
  text.resize(static_cast<std::size_t>(PutOffsetAndMark(text.data() + nameLength, place.offset, place.initialValue, style) -
                                       text.data()));
  return text;
}

void PlaceNamer::SeekElsewhere(std::uint32_t address) {
  const Place place = table_.Locate(address, hint_);
  // The stretch uses the hint that Locate just left, so it covers either the piece found or the
  // gap before it.
  const image::AddressRange stretch = table_.StretchAround(address, hint_);
  stretchFirst_ = stretch.first;
  stretchLast_ = stretch.last;
  // Comparing owners, not offsets, keeps the name when the address moves to another piece of the
  // same symbol; only a new symbol or section rebuilds text_ and counts a name change.
  if (place.symbol != place_.symbol || place.section != place_.section) {
    text_ = BaseName(table_, place, style_);
    nameLength_ = text_.size();
    text_.resize(nameLength_ + kMaxTail);
    ++nameChanges_;
  }
  place_ = place;
  // start_ is the address of offset 0, so offset() = address_ - start_ stays right for later
  // addresses in the same stretch without asking the table again.
  start_ = address - place.offset;
  address_ = address;
}

std::string_view PlaceNamer::Text() {
  // Put writes into text_ itself and so skips copying the name; the view ends where the tail ends.
  const char* end = Put(text_.data());
  return {text_.data(), static_cast<std::size_t>(end - text_.data())};
}

char* PlaceNamer::PutInitialValueMark(char* out) const { return PutMark(out, style_); }

}  // namespace duomira::symbols
