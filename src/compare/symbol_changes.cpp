/*
 * Compares two builds symbol by symbol. SymbolComparer copies the ignored addresses and the symbol
 * tables at construction. Run then matches symbols by name when both tables exist, or charges the
 * report's difference ranges to the symbols of the single table. In every case it counts the
 * differences no symbol covers, by section, and sorts the changes by address. Byte comparison
 * walks the images' runs through DefinedFrom in pieces rather than one byte at a time where it
 * can.
 */
#include "compare/symbol_changes.h"

#include <algorithm>
#include <map>
#include <optional>
#include <tuple>

namespace duomira::compare {
namespace {

using symbols::Symbol;
using symbols::SymbolTable;

// The defined bytes of an image from an address on, up to the end of their run; empty
// where the image leaves the address undefined.
std::span<const std::uint8_t> DefinedFrom(const image::FirmwareImage& image, std::uint32_t address) {
  // partition_point needs the runs ordered so that those ending below the address all come first.
  const auto& runs = image.runs();
  const auto run =
      std::partition_point(runs.begin(), runs.end(), [address](const image::AddressRun& r) { return r.last() < address; });
  // An address in a gap or past the last run lands here, and gives an empty span.
  if (run == runs.end() || run->start > address) return {};
  // For a run starting at 0x100 with 0x20 bytes, address 0x110 gives its last 0x10 bytes.
  return run->bytes.subspan(address - run->start);
}

// The symbols of a table that stand for themselves: of aliases (one address, one size) the
// one the choice rule prefers.
std::vector<const Symbol*> Chosen(const SymbolTable& table) {
  // The pointers point into the table, so they are valid only while the table lives.
  std::vector<const Symbol*> symbols;
  for (const Symbol& symbol : table.symbols()) symbols.push_back(&symbol);
  // Sorting by address and size makes aliases adjacent. Among aliases, the one PreferredSymbol
  // picks comes first.
  std::sort(symbols.begin(), symbols.end(), [&table](const Symbol* a, const Symbol* b) {
    if (a->address != b->address || a->size != b->size) return std::tie(a->address, a->size) < std::tie(b->address, b->size);
    return symbols::PreferredSymbol(a->binding, table.NameOf(*a), b->binding, table.NameOf(*b));
  });
  std::vector<const Symbol*> chosen;
  for (const Symbol* symbol : symbols) {
    // Only the first of each run of aliases is kept, which is the preferred one.
    if (!chosen.empty() && chosen.back()->address == symbol->address && chosen.back()->size == symbol->size) continue;
    chosen.push_back(symbol);
  }
  return chosen;
}

class SymbolComparer {
 public:
  explicit SymbolComparer(const Comparison& comparison)
      : comparison_(comparison), ignored_(comparison.report.IgnoredRanges()), builds_(comparison.Symbols()) {}

  SymbolComparison Run() {
    // With only one table, ChangedWhereDifferent uses whichever one is non-null.
    if (builds_.file1 != nullptr && builds_.file2 != nullptr) {
      MatchByName();
    } else if (builds_.Known()) {
      ChangedWhereDifferent();
    }
    // This runs in every case; without any table, every difference counts under the empty section
    // name.
    CountUncovered();
    // Changes with a file 1 symbol come first, ordered by file 1 address. Added symbols follow,
    // ordered by their file 2 address.
    std::sort(result_.changes.begin(), result_.changes.end(), [](const SymbolChange& a, const SymbolChange& b) {
      const auto key = [](const SymbolChange& c) {
        return c.symbol1 != nullptr ? std::tuple(0, c.symbol1->address) : std::tuple(1, c.symbol2->address);
      };
      return key(a) < key(b);
    });
    return std::move(result_);
  }

 private:
  void MatchByName() {
    const SymbolTable& table1 = *builds_.file1;
    const SymbolTable& table2 = *builds_.file2;
    // The map orders names. Each vector follows Chosen's address order, so the k-th of a name
    // pairs with the k-th. The keys view the tables' names.
    std::map<std::string_view, std::pair<std::vector<const Symbol*>, std::vector<const Symbol*>>> byName;
    for (const Symbol* symbol : Chosen(table1)) byName[table1.NameOf(*symbol)].first.push_back(symbol);
    for (const Symbol* symbol : Chosen(table2)) byName[table2.NameOf(*symbol)].second.push_back(symbol);
    for (const auto& [name, pair] : byName) {
      const auto& [in1, in2] = pair;
      const std::size_t both = std::min(in1.size(), in2.size());
      // Two copies of a name in build 1 and three in build 2 give two matches and one added
      // symbol.
      for (std::size_t k = 0; k < both; ++k) Match(*in1[k], *in2[k]);
      for (std::size_t k = both; k < in1.size(); ++k) result_.changes.push_back({SymbolState::kRemoved, in1[k], nullptr});
      for (std::size_t k = both; k < in2.size(); ++k) result_.changes.push_back({SymbolState::kAdded, nullptr, in2[k]});
    }
  }

  // Compares a symbol's bytes in the two builds, offset by offset.
  void Match(const Symbol& symbol1, const Symbol& symbol2) {
    // Where a build holds no bytes for the symbol, only the size difference is counted.
    const std::optional<image::AddressRange> bytes1 = builds_.file1->BytesOf(symbol1);
    const std::optional<image::AddressRange> bytes2 = builds_.file2->BytesOf(symbol2);
    SymbolChange change{SymbolState::kChanged, &symbol1, &symbol2};
    // Sizes 64 and 68 give of 68 and start differing at 4, before the 64 shared bytes are
    // compared.
    change.of = std::max(symbol1.size, symbol2.size);
    change.sizeChanged = symbol1.size != symbol2.size;
    change.differing = change.of - std::min(symbol1.size, symbol2.size);
    // Each side is read from where its own build places the symbol's bytes, over the smaller size.
    if (bytes1 && bytes2) change.differing += DifferingBytes(bytes1->first, bytes2->first, std::min(symbol1.size, symbol2.size));
    if (change.differing == 0) {
      // Identical bytes still count as a move if the symbol's address or the place of its bytes
      // changed. Identical and unmoved gives no entry.
      const bool moved = symbol1.address != symbol2.address || (bytes1 && bytes2 && bytes1->first != bytes2->first);
      if (!moved) return;
      change.state = SymbolState::kMoved;
    }
    result_.changes.push_back(change);
  }

  // The bytes that differ between image 1 from first1 on and image 2 from first2 on, over
  // `size` bytes; a byte defined in one image only differs, an ignored address never.
  std::uint64_t DifferingBytes(std::uint32_t first1, std::uint32_t first2, std::uint32_t size) const {
    std::uint64_t differing = 0;
    std::uint64_t k = 0;
    while (k < size) {
      // The cast wraps past 0xFFFFFFFF back to address 0.
      const auto address1 = static_cast<std::uint32_t>(first1 + k);
      const auto address2 = static_cast<std::uint32_t>(first2 + k);
      const std::span<const std::uint8_t> from1 = DefinedFrom(comparison_.image1, address1);
      const std::span<const std::uint8_t> from2 = DefinedFrom(comparison_.image2, address2);
      // As far as both stay defined or undefined: at least this byte.
      std::uint64_t length = size - k;
      if (!from1.empty()) length = std::min<std::uint64_t>(length, from1.size());
      if (!from2.empty()) length = std::min<std::uint64_t>(length, from2.size());
      // If one side is undefined, step one byte, since the other side's run may begin at any later
      // address. With 10 and 4 defined bytes and 16 left, the step is 4.
      if (from1.empty() || from2.empty()) length = 1;
      for (std::uint64_t j = 0; j < length; ++j) {
        // A byte defined on one side only differs. Both undefined does not.
        const bool differs = from1.empty() != from2.empty() || (!from1.empty() && from1[j] != from2[j]);
        // An ignored address on either side drops the byte from the count.
        if (differs && !ignored_.Contains(static_cast<std::uint32_t>(address1 + j)) &&
            !ignored_.Contains(static_cast<std::uint32_t>(address2 + j))) {
          ++differing;
        }
      }
      k += length;
    }
    return differing;
  }

  // With one build's symbols: the symbols where the report found differences.
  void ChangedWhereDifferent() {
    const SymbolTable& table = builds_.file1 != nullptr ? *builds_.file1 : *builds_.file2;
    const bool of1 = builds_.file1 != nullptr;
    std::map<const Symbol*, std::uint64_t> differing;
    // Each range is split into stretches by the symbol holding them, and the bytes are summed per
    // symbol. The map orders by pointer, and Run's sort puts the changes in address order
    // afterwards.
    comparison_.report.ForEachRange([&](const DifferenceRange& range) {
      table.ForEachStretchIn({range.first, range.last()}, [&](const image::AddressRange& stretch, const symbols::Place& place) {
        // The inclusive count is taken in 64 bits, so a stretch over the whole space cannot
        // overflow.
        if (place.symbol != nullptr) differing[place.symbol] += std::uint64_t{stretch.last} - stretch.first + 1;
      });
    });
    for (const auto& [symbol, count] : differing) {
      // `of` is the symbol's own size, and sizeChanged stays false since only one build is known.
      result_.changes.push_back({SymbolState::kChanged, of1 ? symbol : nullptr, of1 ? nullptr : symbol, count, symbol->size});
    }
  }

  // The differences no symbol of either build covers, by section.
  void CountUncovered() {
    const SymbolTable* first = builds_.file1 != nullptr ? builds_.file1 : builds_.file2;
    // The second table is used only when both builds have one; first is then file 1's.
    const SymbolTable* second = builds_.file1 != nullptr ? builds_.file2 : nullptr;
    // The map gives each section's index in `uncovered`, so entries stay in the order their bytes
    // are first met.
    std::map<std::string, std::size_t> bySection;  // index into uncovered
    // A stretch starting right where the last counted one ended adds bytes but no range.
    // 0x100..0x10F then 0x110..0x11F counts one range of 32 bytes.
    std::optional<std::uint64_t> next;             // where the last uncovered stretch ended
    const auto count = [&](const image::AddressRange& stretch, std::string_view section) {
      auto [at, added] = bySection.try_emplace(std::string(section), result_.uncovered.size());
      if (added) result_.uncovered.push_back({std::string(section)});
      UncoveredDifferences& entry = result_.uncovered[at->second];
      entry.bytes += std::uint64_t{stretch.last} - stretch.first + 1;
      if (next != stretch.first) ++entry.ranges;
      next = std::uint64_t{stretch.last} + 1;
      result_.uncoveredBytes += std::uint64_t{stretch.last} - stretch.first + 1;
    };
    comparison_.report.ForEachRange([&](const DifferenceRange& range) {
      // Without tables, whole difference ranges count under the empty section name.
      if (first == nullptr) return count({range.first, range.last()}, "");
      first->ForEachStretchIn({range.first, range.last()}, [&](const image::AddressRange& stretch, const symbols::Place& place) {
        if (place.symbol != nullptr) return;
        const std::string_view section = place.section != nullptr ? first->NameOf(*place.section) : std::string_view();
        if (second == nullptr) return count(stretch, section);
        // A stretch outside file 1's symbols is split again by file 2's. Only parts no symbol of
        // either build holds are counted.
        second->ForEachStretchIn(stretch, [&](const image::AddressRange& part, const symbols::Place& other) {
          if (other.symbol != nullptr) return;
          // The first build's section name wins. The second's is used only when the first gives
          // none.
          count(part, !section.empty() || other.section == nullptr ? section : second->NameOf(*other.section));
        });
      });
    });
  }

  const Comparison& comparison_;
  image::AddressSet ignored_;
  BuildSymbols builds_;
  SymbolComparison result_;
};

}  // namespace

// Each call builds a fresh comparer and runs it once.
SymbolComparison CompareSymbols(const Comparison& comparison) { return SymbolComparer(comparison).Run(); }

}  // namespace duomira::compare
