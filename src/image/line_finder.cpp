/*
 * Keeps, for a fixed sorted set of addresses, the line of the last record that covered each, so
 * that a reader's reports can name where a byte came from.
 */
#include "image/line_finder.h"

#include <algorithm>

namespace duomira::image {

constexpr std::uint64_t kAddressSpace = std::uint64_t{1} << 32;

LineFinder::LineFinder(std::vector<std::uint32_t> addresses) : addresses_(std::move(addresses)) {
  std::sort(addresses_.begin(), addresses_.end());
  addresses_.erase(std::unique(addresses_.begin(), addresses_.end()), addresses_.end());
  lines_.resize(addresses_.size());
}

void LineFinder::Defined(std::uint64_t line, std::uint32_t address, std::size_t length) {
  // A run may wrap past the top of the address space: 0xFFFFFFFE with 4 bytes ends at 2^32+2,
  // which marks 0xFFFFFFFE–0xFFFFFFFF and then 0–1.
  const std::uint64_t end = std::uint64_t{address} + length;
  DefinedWithin(line, address, std::min(end, kAddressSpace));
  if (end > kAddressSpace) DefinedWithin(line, 0, end - kAddressSpace);
}

void LineFinder::DefinedWithin(std::uint64_t line, std::uint64_t first, std::uint64_t end) {
  auto at = std::lower_bound(addresses_.begin(), addresses_.end(), first);
  // A later record overwrites the stored line, so the last one to cover an address wins.
  for (; at != addresses_.end() && *at < end; ++at) lines_[static_cast<std::size_t>(at - addresses_.begin())] = line;
}

std::optional<std::uint64_t> LineFinder::LineOf(std::uint32_t address) const {
  const auto at = std::lower_bound(addresses_.begin(), addresses_.end(), address);
  if (at == addresses_.end() || *at != address) return std::nullopt;
  return lines_[static_cast<std::size_t>(at - addresses_.begin())];
}

}  // namespace duomira::image
