#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "image/firmware_image.h"

namespace duomira::transform {

// Which byte an address takes where inputs overlap.
enum class OverlapPolicy {
  kEqual,    // the bytes must be equal; conflicting ones refuse the merge
  kLater,    // the later input's
  kEarlier,  // the earlier input's
};

// Consecutive addresses that two inputs both define: the inputs by their place in the list,
// and how many of the addresses hold equal and how many conflicting bytes.
struct Overlap {
  image::AddressRange range;
  std::size_t earlier;
  std::size_t later;
  std::uint64_t equal = 0;
  std::uint64_t conflicting = 0;
  bool operator==(const Overlap&) const = default;
};

// What merging came to: the image, unless conflicting bytes refused it, and every overlap,
// ordered by address, then by the inputs. Where three inputs define an address, each pair
// of them overlaps there.
struct MergeResult {
  std::optional<image::FirmwareImage> image;
  std::vector<Overlap> overlaps;
};

// One image of the bytes of all inputs, in the order given. The image is of the first
// input's format (BIN only when that is one stretch too) with the given fill, and takes
// the start address of the first input that has one. Costs one copy of the inputs' bytes;
// inputs that do not overlap are not compared.
MergeResult MergeImages(std::span<const image::FirmwareImage* const> inputs, OverlapPolicy policy, std::uint8_t fill);

}  // namespace duomira::transform
