#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "image/firmware_image.h"
#include "platform/cancellation.h"

namespace duomira::image {

// Large runs go a slice at a time, between which the work may be stopped.
inline constexpr std::size_t kBinFormSlice = std::size_t{1} << 22;

// Calls bytes(pointer, length) and fill(count) for the addresses of `range` in the BIN form of
// the image, in order: the defined bytes where the image has them, `count` fill bytes for each
// stretch it leaves undefined, before its first byte and after its last included. Only the
// runs that meet the range are visited, so a small range of a large image costs little.
template <class Bytes, class Fill>
void WalkBinForm(const FirmwareImage& image, AddressRange range, Bytes&& bytes, Fill&& fill) {
  const std::vector<AddressRun>& runs = image.runs();
  auto run = std::partition_point(runs.begin(), runs.end(), [&range](const AddressRun& r) { return r.last() < range.first; });
  const std::uint64_t end = std::uint64_t{range.last} + 1;
  std::uint64_t at = range.first;
  for (; run != runs.end() && run->start <= range.last; ++run) {
    platform::ThrowIfCancelled();
    const std::uint64_t from = std::max<std::uint64_t>(run->start, at);
    const std::uint64_t to = std::min(run->end(), end);
    fill(from - at);
    const std::uint8_t* data = run->bytes.data() + (from - run->start);
    for (std::uint64_t done = 0; done < to - from; done += kBinFormSlice) {
      platform::ThrowIfCancelled();
      bytes(data + done, static_cast<std::size_t>(std::min<std::uint64_t>(kBinFormSlice, to - from - done)));
    }
    at = to;
  }
  fill(end - at);
  image.EnsureIntact();
}

// The same for the BIN form from the image's lowest to its highest defined address; an image
// without bytes has none.
template <class Bytes, class Fill>
void WalkBinForm(const FirmwareImage& image, Bytes&& bytes, Fill&& fill) {
  if (const std::optional<AddressRange> range = image.range()) {
    WalkBinForm(image, *range, bytes, fill);
  } else {
    image.EnsureIntact();
  }
}

// Hands out `count` bytes of one value a block at a time, from a block made when first
// needed: the gaps of a BIN form, however large, cost one block of memory. The BIN writer
// and the SHA-256 of an image both write their fill through it.
class FillBlocks {
 public:
  explicit FillBlocks(std::uint8_t fill) : fill_(fill) {}

  // Calls write(const std::uint8_t* bytes, std::size_t length) with blocks of the fill,
  // count bytes in all.
  template <class Consume>
  void Write(std::uint64_t count, Consume&& write) {
    if (count != 0 && block_.empty()) block_.assign(kBlockSize, fill_);
    for (; count != 0;) {
      const auto piece = static_cast<std::size_t>(std::min<std::uint64_t>(count, block_.size()));
      write(block_.data(), piece);
      count -= piece;
    }
  }

 private:
  static constexpr std::size_t kBlockSize = std::size_t{1} << 20;

  std::uint8_t fill_;
  std::vector<std::uint8_t> block_;
};

}  // namespace duomira::image
