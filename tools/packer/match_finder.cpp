/*
 * Implements MatchFinder with hash chains over history_, which holds the decoder's initial ring
 * bytes followed by the plain text. newest_ maps a hash to the latest inserted position, and
 * older_ links each position, modulo RingSize, to the previous position with the same hash.
 */
#include "packer/match_finder.h"

#include <algorithm>

namespace duomira::packer {
namespace {

constexpr int kHashBits = 15;
constexpr std::size_t kNoPosition = static_cast<std::size_t>(-1);
// Shorter matches are not worth coding, so a match must be longer than MatchThreshold.
constexpr std::size_t kMinMatch = package::MatchThreshold + 1;

}  // namespace

MatchFinder::MatchFinder(std::span<const std::uint8_t> plain) : newest_(std::size_t{1} << kHashBits, kNoPosition) {
  history_.reserve(package::RingSize + plain.size());
  history_.insert(history_.end(), package::MaxMatch, 0);
  history_.insert(history_.end(), package::kRingStart, package::kRingFill);
  history_.insert(history_.end(), plain.begin(), plain.end());
  older_.fill(kNoPosition);
}

std::size_t MatchFinder::Hash(std::size_t at) const {
  const std::uint32_t key = std::uint32_t{history_[at]} << 16 | std::uint32_t{history_[at + 1]} << 8 | history_[at + 2];
  // A multiplicative hash whose top kHashBits bits index newest_.
  return (key * 2654435761u) >> (32 - kHashBits);
}

void MatchFinder::Insert(std::size_t at) {
  // A position with fewer than kMinMatch bytes after it cannot start a match, so it is not
  // chained.
  if (at + kMinMatch > history_.size()) return;
  const std::size_t hash = Hash(at);
  older_[at % package::RingSize] = newest_[hash];
  newest_[hash] = at;
}

MatchFinder::Match MatchFinder::LongestMatchAt(std::size_t position) {
  const std::size_t at = package::RingSize + position;
  while (inserted_ < at) Insert(inserted_++);

  Match best{0, 0};
  const std::size_t longest = std::min<std::size_t>(package::MaxMatch, history_.size() - at);
  if (longest < kMinMatch) return best;
  // Chains run from the nearest position back; a chain link is never overwritten while
  // its position is still within RingSize bytes.
  for (std::size_t from = newest_[Hash(at)]; from != kNoPosition && from + package::RingSize >= at;
       from = older_[from % package::RingSize]) {
    std::size_t length = 0;
    while (length < longest && history_[from + length] == history_[at + length]) ++length;
    if (length >= kMinMatch && length > static_cast<std::size_t>(best.length)) {
      // The distance counts from the byte just before the position: a match starting 1 byte back
      // has distance 0.
      best = {static_cast<int>(length), static_cast<int>(at - from - 1)};
      // Nothing can beat a full-length match. Because only a strictly longer match replaces the
      // best one, the nearest of equally long matches is kept.
      if (length == longest) break;
    }
  }
  return best;
}

}  // namespace duomira::packer
