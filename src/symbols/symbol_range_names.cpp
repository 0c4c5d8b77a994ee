/*
 * Resolves the sym: and sec: names of range texts against each table given. It gathers the ranges
 * from every table and drops duplicates, so a name that sits at the same place in both builds
 * yields one range. The first range found becomes the named range and the rest go into its more
 * list; when nothing is found, the result carries the failure text.
 */
#include "symbols/symbol_range_names.h"

#include <algorithm>
#include <string>

namespace duomira::symbols {
namespace {

// The ranges in the order found, each once.
image::NamedRange Found(std::vector<image::AddressRange> ranges, std::string failure) {
  std::vector<image::AddressRange> unique;
  for (const image::AddressRange& range : ranges) {
    // A linear search keeps the order found, which sorting would lose.
    if (std::find(unique.begin(), unique.end(), range) == unique.end()) unique.push_back(range);
  }
  if (unique.empty()) return {std::nullopt, std::move(failure)};
  image::NamedRange named{unique.front(), {}};
  named.more.assign(unique.begin() + 1, unique.end());
  return named;
}

}  // namespace

SymbolRangeNames::SymbolRangeNames(std::initializer_list<const SymbolTable*> tables) {
  for (const SymbolTable* table : tables) {
    if (table != nullptr) tables_.push_back(table);
  }
}

image::NamedRange SymbolRangeNames::Symbol(std::string_view name) const {
  std::vector<image::AddressRange> ranges;
  for (const SymbolTable* table : tables_) {
    for (const symbols::Symbol* symbol : table->SymbolsNamed(name)) {
      const std::vector<image::AddressRange> taken = table->RangesOf(*symbol);
      ranges.insert(ranges.end(), taken.begin(), taken.end());
    }
  }
  return Found(std::move(ranges), "unknown symbol \"" + std::string(name) + "\"");
}

image::NamedRange SymbolRangeNames::Section(std::string_view name) const {
  std::vector<image::AddressRange> ranges;
  for (const SymbolTable* table : tables_) {
    if (const symbols::Section* section = table->SectionNamed(name)) {
      // A section's range starts at its load address where it has one, and otherwise where it
      // runs; adding size - 1 keeps a range ending at 0xFFFFFFFF from wrapping.
      const std::uint32_t first = section->load.value_or(section->address);
      ranges.push_back({first, static_cast<std::uint32_t>(first + (section->size - 1))});
    }
  }
  return Found(std::move(ranges), "unknown section \"" + std::string(name) + "\"");
}

}  // namespace duomira::symbols
