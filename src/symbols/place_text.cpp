#include "symbols/place_text.h"

#include <algorithm>
#include <bit>

#include "image/hex_digits.h"
#include "symbols/demangled_name.h"
#include "texts/core_texts.h"

namespace duomira::symbols {
namespace {

std::string_view InitialValueMark(PlaceStyle style) {
  return style == PlaceStyle::kMachine ? texts::kInitialValueMark.english : std::string_view(texts::kInitialValueMark);
}

// The name a place's text starts with.
std::string BaseName(const SymbolTable& table, const Place& place, PlaceStyle style) {
  if (place.symbol != nullptr) return SymbolName(table, *place.symbol, style);
  if (place.section != nullptr) return std::string(table.NameOf(*place.section));
  return {};
}

// Room for "+0x" and eight digits, and for the mark in either language.
constexpr std::size_t kMaxTail = 3 + 8 + 32;

// "+0x1C" after the name, nothing at offset 0; then the mark of an initial value. Returns
// the end.
char* PutOffsetAndMark(char* p, const Place& place, PlaceStyle style) {
  if (place.offset != 0) {
    *p++ = '+';
    *p++ = '0';
    *p++ = 'x';
    p = image::PutAddress(p, place.offset, 8 - std::countl_zero(place.offset) / 4);
  }
  if (place.initialValue) {
    const std::string_view mark = InitialValueMark(style);
    p = std::copy(mark.begin(), mark.end(), p);
  }
  return p;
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
  text.resize(nameLength + kMaxTail);
  text.resize(static_cast<std::size_t>(PutOffsetAndMark(text.data() + nameLength, place, style) - text.data()));
  return text;
}

std::string_view PlaceNamer::At(std::uint32_t address) {
  const Place place = table_.Locate(address, hint_);
  if (!place) {
    place_ = place;
    return {};
  }
  if (place.symbol != place_.symbol || place.section != place_.section) {
    text_ = BaseName(table_, place, style_);
    nameLength_ = text_.size();
    text_.resize(nameLength_ + kMaxTail);
  }
  place_ = place;
  // Only the offset changes from one address to the next of a place: written behind its name.
  const char* end = PutOffsetAndMark(text_.data() + nameLength_, place, style_);
  return {text_.data(), static_cast<std::size_t>(end - text_.data())};
}

}  // namespace duomira::symbols
