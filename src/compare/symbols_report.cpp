/*
 * Writes the report by symbol from CompareSymbols' result. It writes a line per change, then a
 * line per section holding uncovered differences, then totals counted by state while the change
 * lines are written. The image range lines and ignored lines follow in every case, including when
 * nothing differs.
 */
#include "compare/symbols_report.h"

#include <string>

#include "compare/symbol_changes.h"
#include "image/hex_digits.h"
#include "symbols/place_text.h"
#include "texts/core_texts.h"

namespace duomira::compare {
namespace {

std::string_view StateText(SymbolState state) {
  switch (state) {
    case SymbolState::kChanged: return texts::kChangedState;
    case SymbolState::kMoved: return texts::kMovedState;
    case SymbolState::kAdded: return texts::kAddedState;
    case SymbolState::kRemoved: return texts::kRemovedState;
  }
  return {};
}

// "08000100 (64)": where the symbol runs and its size; "-" without it.
std::string Side(const symbols::Symbol* symbol) {
  if (symbol == nullptr) return "-";
  // Always eight digits, with no narrowing to the address width as in the other reports.
  char digits[8];
  return std::string(digits, image::PutAddress(digits, symbol->address, 8)) + " (" + std::to_string(symbol->size) + ")";
}

std::string ChangeLine(const BuildSymbols& builds, const SymbolChange& change) {
  // A change with a file 1 symbol is named from build 1's table. Only an added symbol is named
  // from build 2's.
  const symbols::SymbolTable& table = change.symbol1 != nullptr ? *builds.file1 : *builds.file2;
  const symbols::Symbol& symbol = change.symbol1 != nullptr ? *change.symbol1 : *change.symbol2;
  std::string line(StateText(change.state));
  line += "  " + symbols::SymbolName(table, symbol, symbols::PlaceStyle::kReader);
  line += "  " + std::string(table.NameOf(table.SectionOf(symbol)));
  line += "  " + Side(change.symbol1) + "  " + Side(change.symbol2);
  // Only a changed symbol shows its differing count. Moved, added and removed lines end after the
  // two sides.
  if (change.state == SymbolState::kChanged) {
    line += "  " + texts::Fill(texts::kDifferingOf, {std::to_string(change.differing), std::to_string(change.of)});
    // kSizeChanged is appended right after the count, with no separator added here.
    if (change.sizeChanged) line += texts::kSizeChanged;
  }
  return line;
}

}  // namespace

void WriteSymbolsReport(const Comparison& comparison, platform::TextSink& out) {
  const DifferenceReport& report = comparison.report;
  const SymbolComparison symbols = CompareSymbols(comparison);
  // A moved symbol alone still lists, since it is a change even where no byte differs.
  if (!report.FoundDifferences() && symbols.changes.empty()) {
    out.Line(kNoDifferences);
  } else {
    // Indexed by the state's enum value: changed, moved, added, removed. This is the order the
    // totals line takes them.
    std::size_t counts[4] = {};
    for (const SymbolChange& change : symbols.changes) {
      ++counts[static_cast<std::size_t>(change.state)];
      out.Line(ChangeLine(comparison.Symbols(), change));
    }
    for (const UncoveredDifferences& uncovered : symbols.uncovered) {
      // A difference outside every section has an empty name and prints kNoSection instead.
      out.Line(std::string(texts::kNoSymbol) + "  " +
               (uncovered.section.empty() ? std::string(texts::kNoSection) : uncovered.section) + "  " +
               texts::Fill(texts::kBytesInRanges, {std::to_string(uncovered.bytes), std::to_string(uncovered.ranges)}));
    }
    out.Line(
        texts::Fill(texts::kSymbolTotalsLine, {std::to_string(counts[0]), std::to_string(counts[1]), std::to_string(counts[2]),
                                               std::to_string(counts[3]), std::to_string(symbols.uncoveredBytes)}));
  }
  // Written after either branch, so even "没有差异!" is followed by the range and ignored lines.
  for (const std::string& line : report.RangeLines()) out.Line(line);
  for (const std::string& line : report.IgnoredLines()) out.Line(line);
}

}  // namespace duomira::compare
