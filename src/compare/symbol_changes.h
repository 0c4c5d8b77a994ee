#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "compare/comparison.h"
#include "image/address_set.h"
#include "symbols/symbol_table.h"

namespace duomira::compare {

// What became of a symbol from one build to the other.
enum class SymbolState : std::uint8_t { kChanged, kMoved, kAdded, kRemoved };

// A symbol that changed: itself in each build (nullptr where the build lacks it), how many
// of how many bytes differ (changed), and whether its size changed.
struct SymbolChange {
  SymbolState state;
  const symbols::Symbol* symbol1;
  const symbols::Symbol* symbol2;
  std::uint64_t differing = 0;
  std::uint64_t of = 0;
  bool sizeChanged = false;
};

// Differing bytes that no symbol covers in a section ("" outside every section).
struct UncoveredDifferences {
  std::string section;
  std::uint64_t bytes = 0;
  std::uint64_t ranges = 0;
};

struct SymbolComparison {
  std::vector<SymbolChange> changes;            // in address order, file 1's address first
  std::vector<UncoveredDifferences> uncovered;  // in the order the sections' bytes come
  std::uint64_t uncoveredBytes = 0;
};

// The comparison told symbol by symbol. When both builds have symbols they are matched by
// name (the k-th of a name in one build with the k-th in the other, by address): the same
// bytes at the same address are no change, at another address the symbol moved, other
// bytes (or another size) changed it; a symbol of one build only was added or removed.
// Aliases (symbols of one address and size) count once, by the choice rule. With one
// build's symbols, every symbol holding a difference changed. A byte is compared where
// each image holds the symbol's bytes (its initial value for initialised data); an address
// the comparison ignored is no difference. Differences no symbol of either build covers are
// counted by section. Needs a report of ranges or lines.
SymbolComparison CompareSymbols(const Comparison& comparison);

}  // namespace duomira::compare
