#include "symbols/place_text.h"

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

// "+0x1C" after the name, nothing at offset 0; then the mark of an initial value.
void AppendOffsetAndMark(std::string& text, const Place& place, PlaceStyle style) {
  if (place.offset != 0) {
    char digits[8];
    const int width = 8 - std::countl_zero(place.offset) / 4;
    text += "+0x";
    text.append(digits, image::PutAddress(digits, place.offset, width));
  }
  if (place.initialValue) text += InitialValueMark(style);
}

}  // namespace

std::string SymbolName(const SymbolTable& table, const Symbol& symbol, PlaceStyle style) {
  const std::string_view stored = table.NameOf(symbol);
  return style == PlaceStyle::kReader ? DemangledName(stored) : std::string(stored);
}

std::string PlaceText(const SymbolTable& table, const Place& place, PlaceStyle style) {
  if (!place) return {};
  std::string text = BaseName(table, place, style);
  AppendOffsetAndMark(text, place, style);
  return text;
}

std::string_view PlaceNamer::At(std::uint32_t address) {
  const Place place = table_.Locate(address, hint_);
  if (place.symbol != place_.symbol || place.section != place_.section || !place_) {
    name_ = BaseName(table_, place, style_);
  }
  place_ = place;
  text_ = name_;
  if (place) AppendOffsetAndMark(text_, place, style_);
  return text_;
}

}  // namespace duomira::symbols
