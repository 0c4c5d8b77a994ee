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
  // Both in two steps, writing where the caller wants: finds the places of the address and
  // returns the most bytes their text takes; then writes it at out and returns its end.
  std::size_t Seek(std::uint32_t address) {
    if (address < stretchFirst_ || address > stretchLast_) return SeekElsewhere(address);
    // Where neither build's place changes, only the offsets do, alike in both.
    if (namer1_) namer1_->Seek(address);
    if (namer2_) namer2_->Seek(address);
    return maxLength_;
  }
  char* Put(char* out) const {
    switch (shown_) {
      case Shown::kNothing: return out;
      case Shown::kFirst: return namer1_->Put(out);
      case Shown::kSecond: return namer2_->Put(out);
      case Shown::kBoth: break;
    }
    return PutBoth(out);
  }

 private:
  // What the text of the address last sought holds.
  enum class Shown : std::uint8_t { kNothing, kFirst, kSecond, kBoth };

  std::size_t SeekElsewhere(std::uint32_t address);
  char* PutBoth(char* out) const;

  std::optional<symbols::PlaceNamer> namer1_;
  std::optional<symbols::PlaceNamer> namer2_;
  Shown shown_ = Shown::kNothing;
  std::size_t maxLength_ = 0;
  // The addresses around the one last sought where neither build's place changes; none
  // before the first call.
  std::uint64_t stretchFirst_ = 1;
  std::uint64_t stretchLast_ = 0;
  std::string both_;
  // Whether the two builds' names agreed when last compared, and the names compared then
  // (as each namer counts its changes): a place's name is compared once, not per address.
  bool namesAgree_ = false;
  std::uint64_t names1_ = 0;
  std::uint64_t names2_ = 0;
};

// The places a range of addresses touches in each build, as a reader sees them: "main+0x10,
// helper, .rodata+0x40", at most a few names and then how many more; built as Both above.
std::string PlacesTouched(const BuildSymbols& builds, const image::AddressRange& range);

}  // namespace duomira::compare
