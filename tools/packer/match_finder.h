#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "package/lzhuf_format.h"

namespace duomira::packer {

// Finds matches for the plain text against the history the decoder holds at each point:
// its ring starts as MaxMatch zeros followed by spaces (oldest first), then takes every
// byte written. Every earlier position within RingSize bytes is a candidate, so the match
// found is the longest there is.
class MatchFinder {
 public:
  struct Match {
    int length;    // 0 when no match of more than MatchThreshold bytes exists
    int distance;  // p: the match starts p + 1 bytes before the position
  };

  explicit MatchFinder(std::span<const std::uint8_t> plain);

  // The longest match for the plain text from `position` on, at most MaxMatch bytes and
  // no further than the text's end; of equally long ones the nearest. Positions must be
  // asked for in increasing order.
  Match LongestMatchAt(std::size_t position);

 private:
  std::size_t Hash(std::size_t at) const;
  void Insert(std::size_t at);

  // The ring's initial content, oldest byte first, then the plain text.
  std::vector<std::uint8_t> history_;
  // Chains of earlier positions by the hash of their first three bytes, newest first.
  std::vector<std::size_t> newest_;
  std::array<std::size_t, package::RingSize> older_;
  std::size_t inserted_ = 0;
};

}  // namespace duomira::packer
