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

// An input whose start address differs from the one the merged image keeps: the inputs by
// their place in the list and their start addresses.
struct StartDisagreement {
  std::size_t kept;
  std::size_t other;
  std::uint32_t keptAddress;
  std::uint32_t otherAddress;
  bool operator==(const StartDisagreement&) const = default;
};

// What merging came to: the image, unless conflicting bytes refused it, every overlap,
// ordered by address, then by the inputs (where three inputs define an address, each pair
// of them overlaps there), and the inputs whose start address the image does not keep.
struct MergeResult {
  std::optional<image::FirmwareImage> image;
  std::vector<Overlap> overlaps;
  std::vector<StartDisagreement> startDisagreements;
};

// One image of the bytes of all inputs, in the order given. The image is of the first
// input's format (BIN only when that is one stretch too) with the given fill. Its start
// address is the first input's that has one, whatever the policy; each other input that
// gives another one is a start disagreement. Costs one copy of the inputs' bytes;
// inputs that do not overlap are not compared.
MergeResult MergeImages(std::span<const image::FirmwareImage* const> inputs, OverlapPolicy policy, std::uint8_t fill);

}  // namespace duomira::transform
