#pragma once

#include <cstdint>

namespace duomira::compare {

// How a HEX image meets a BIN image: the item index of the compare-mode choice.
// Any other value acts as cmUsedOnly.
enum TCompareMode : std::int32_t { cmUsedOnly = 0, cmWholeSpace = 1, cmFilledSpace = 2 };

}  // namespace duomira::compare
