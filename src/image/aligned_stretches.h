#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "image/firmware_image.h"

namespace duomira::image {

// Walks the image in units of `unit` bytes (a power of two), aligned to `unit`, as forms
// whose blocks or words cannot start anywhere write it: calls stretch(address, bytes,
// count) for every unit in which the image defines an address, in ascending order, `count`
// a multiple of `unit`. Within a run the bytes are the run's own, handed over in one
// stretch; a unit at a run's edge is one stretch of its own, its undefined addresses holding
// the image's fill, and runs that share a unit share that stretch.
template <class Stretch>
void ForEachAlignedStretch(const FirmwareImage& image, std::uint32_t unit, Stretch&& stretch) {
  std::vector<std::uint8_t> edge(unit);
  std::optional<std::uint64_t> edgeAt;  // the start of the edge unit not handed over yet
  const auto flushEdge = [&] {
    if (edgeAt) stretch(static_cast<std::uint32_t>(*edgeAt), static_cast<const std::uint8_t*>(edge.data()), std::size_t{unit});
    edgeAt.reset();
  };
  const auto addToEdge = [&](std::uint64_t unitStart, const AddressRun& run, std::uint64_t from, std::uint64_t to) {
    if (edgeAt != unitStart) {
      flushEdge();
      std::fill(edge.begin(), edge.end(), image.fill());
      edgeAt = unitStart;
    }
    std::memcpy(edge.data() + (from - unitStart), run.bytes.data() + (from - run.start), static_cast<std::size_t>(to - from));
  };
  const std::uint64_t mask = ~std::uint64_t{unit - 1};
  for (const AddressRun& run : image.runs()) {
    std::uint64_t at = run.start;
    const std::uint64_t end = run.end();
    const std::uint64_t first = at & mask;
    if (first != at || end - at < unit) {
      const std::uint64_t to = std::min(end, first + unit);
      addToEdge(first, run, at, to);
      at = to;
    }
    if (at == end) continue;  // the run ends in its first unit, which the next run may share
    flushEdge();
    const std::uint64_t wholeEnd = end & mask;
    if (wholeEnd > at) {
      stretch(static_cast<std::uint32_t>(at), run.bytes.data() + (at - run.start), static_cast<std::size_t>(wholeEnd - at));
      at = wholeEnd;
    }
    if (at < end) addToEdge(at, run, at, end);
  }
  flushEdge();
}

}  // namespace duomira::image
