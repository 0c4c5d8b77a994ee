#include "compare/difference_names.h"

#include "texts/core_texts.h"

namespace duomira::compare {
namespace {

// A range of a report may cover thousands of symbols: the first few tell where it lies.
constexpr std::size_t kMostPlacesShown = 4;

std::string_view Joined(std::string_view first, std::string_view second, std::string& out) {
  if (first.empty() || second.empty() || first == second) return first.empty() ? second : first;
  out.assign(first);
  out += " | ";
  out += second;
  return out;
}

std::string PlacesIn(const symbols::SymbolTable* table, const image::AddressRange& range) {
  if (table == nullptr) return {};
  std::string text;
  std::size_t count = 0;
  table->ForEachPlaceIn(range, [&](const symbols::Place& place) {
    if (count++ >= kMostPlacesShown) return;
    if (!text.empty()) text += ", ";
    text += symbols::PlaceText(*table, place, symbols::PlaceStyle::kReader);
  });
  if (count > kMostPlacesShown) text += texts::Fill(texts::kMorePlaces, {std::to_string(count - kMostPlacesShown)});
  return text;
}

}  // namespace

DifferenceNamer::DifferenceNamer(const BuildSymbols& builds, symbols::PlaceStyle style) {
  if (builds.file1 != nullptr) namer1_.emplace(*builds.file1, style);
  if (builds.file2 != nullptr) namer2_.emplace(*builds.file2, style);
}

std::string_view DifferenceNamer::Both(std::uint32_t address) { return Joined(In1(address), In2(address), both_); }

std::string PlacesTouched(const BuildSymbols& builds, const image::AddressRange& range) {
  const std::string first = PlacesIn(builds.file1, range);
  const std::string second = PlacesIn(builds.file2, range);
  std::string both;
  return std::string(Joined(first, second, both));
}

}  // namespace duomira::compare
