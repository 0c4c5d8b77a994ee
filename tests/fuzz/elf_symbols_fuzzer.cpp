// Any bytes as an ELF file's symbols: the reader gives a table or fails with a reason, never
// reads outside the bytes it is given, and every address of the table's symbols and sections
// names a place that lies within them.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "property_check.h"
#include "symbols/elf_symbols.h"
#include "symbols/place_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace duomira;
  const std::vector<std::uint8_t> content(data, data + size);
  const symbols::SymbolsRead read = symbols::ReadElfSymbols(content);
  FUZZ_CHECK(read.table.has_value() == read.failure.empty());
  if (!read.table) return 0;
  const symbols::SymbolTable& table = *read.table;
  for (const symbols::Symbol& symbol : table.symbols()) {
    FUZZ_CHECK(symbol.size != 0 && symbol.end() <= (std::uint64_t{1} << 32));
    FUZZ_CHECK(symbol.section < table.sections().size());
    // Its first byte names some symbol (it or one that starts later inside it) or its section.
    const symbols::Place place = table.Locate(symbol.address);
    FUZZ_CHECK(place);
    FUZZ_CHECK(!symbols::PlaceText(table, place, symbols::PlaceStyle::kReader).empty() ||
               (place.symbol == nullptr && table.NameOf(*place.section).empty()));
  }
  return 0;
}
