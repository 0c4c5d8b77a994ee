#pragma once

#include <array>
#include <string_view>

namespace duomira::compare {

// How an image of defined bytes (HEX) meets a BIN image, which defines every address of
// the range both cover.
enum class CompareMode {
  kUsedOnly,     // only the addresses the HEX image defines
  kWholeSpace,   // also every other one, listed with "空" for the HEX image
  kFilledSpace,  // every address, the HEX image's fill standing for what it leaves undefined
};

// The mode behind an item index of the window's compare-mode group or a stored setting:
// 1 and 2 as listed, any other value (no item selected) the first.
inline CompareMode CompareModeFromIndex(int index) {
  switch (index) {
    case 1: return CompareMode::kWholeSpace;
    case 2: return CompareMode::kFilledSpace;
    default: return CompareMode::kUsedOnly;
  }
}

// The modes by their names on the command line and in machine-readable reports, in the
// order of the enumeration.
inline constexpr std::array<std::string_view, 3> kCompareModeNames = {"used", "whole", "filled"};

inline std::string_view CompareModeName(CompareMode mode) { return kCompareModeNames[static_cast<std::size_t>(mode)]; }

}  // namespace duomira::compare
