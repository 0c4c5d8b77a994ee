#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "image/firmware_image.h"
#include "symbols/place_text.h"
#include "symbols/symbol_table.h"

namespace duomira::compare {

// The symbols of the two builds compared, where known (either may be missing): what the
// reports name a difference by.
struct BuildSymbols {
  const symbols::SymbolTable* file1 = nullptr;
  const symbols::SymbolTable* file2 = nullptr;

  bool Known() const { return file1 != nullptr || file2 != nullptr; }
};

// Names the differences of a report, asked in ascending order of address, in each build.
class DifferenceNamer {
 public:
  DifferenceNamer(const BuildSymbols& builds, symbols::PlaceStyle style);

  // The place of the address in file 1's or file 2's build; "" without its symbols or where
  // the build puts nothing. The text lives until the next call of the same function.
  std::string_view In1(std::uint32_t address) { return namer1_ ? namer1_->At(address) : std::string_view(); }
  std::string_view In2(std::uint32_t address) { return namer2_ ? namer2_->At(address) : std::string_view(); }
  // One text for both: the place once where the builds agree or only one names it,
  // "main+0x4 | main+0x8" where they differ. Lives until the next call.
  std::string_view Both(std::uint32_t address);

 private:
  std::optional<symbols::PlaceNamer> namer1_;
  std::optional<symbols::PlaceNamer> namer2_;
  std::string both_;
};

// The places a range of addresses touches in each build, as a reader sees them: "main+0x10,
// helper, .rodata+0x40", at most a few names and then how many more; built as Both above.
std::string PlacesTouched(const BuildSymbols& builds, const image::AddressRange& range);

}  // namespace duomira::compare
