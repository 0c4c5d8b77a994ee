#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "image/firmware_image.h"
#include "platform/message_sink.h"

namespace duomira::transform {

// Defines the undefined addresses of a range with a byte.
struct RangeFill {
  image::AddressRange range;
  std::optional<std::uint8_t> value;  // nullopt: the image's fill
  bool operator==(const RangeFill&) const = default;
};

// What to do to the addresses of one input, done in this order whatever order they were
// given in: keep only the crop ranges, drop the excluded ones, move every byte by the
// offset, fill the fill ranges (at the moved addresses), pad, align.
struct RangeOperations {
  std::vector<image::AddressRange> crop;  // none: every address stays
  std::vector<image::AddressRange> exclude;
  std::int64_t offset = 0;
  std::vector<RangeFill> fills;
  // The fill from the highest defined address up to this one, which stays undefined (so
  // 2^32 pads to the end of the address space).
  std::optional<std::uint64_t> padTo;
  // Every run widened outward to multiples of this many bytes with the fill; 1 does nothing.
  std::optional<std::uint32_t> align;

  bool empty() const { return *this == RangeOperations(); }
  bool operator==(const RangeOperations&) const = default;
};

// Keeps only the bytes within any of the ranges.
void Crop(image::FirmwareImage& image, std::span<const image::AddressRange> ranges);

// Drops the bytes within any of the ranges.
void Exclude(image::FirmwareImage& image, std::span<const image::AddressRange> ranges);

// The operations below return why they cannot be done, naming the addresses; the image
// stays as it was then.

// Moves every byte and the start address by delta; running past 0 or 0xFFFFFFFF fails.
std::optional<std::string> Offset(image::FirmwareImage& image, std::int64_t delta);

// Defines the addresses of the range that the image leaves undefined with value.
std::optional<std::string> FillRange(image::FirmwareImage& image, image::AddressRange range, std::uint8_t value);

// Defines every address from above the highest defined one up to end (which stays
// undefined) with the image's fill. Nothing for an image without bytes or one that already
// reaches end.
std::optional<std::string> PadTo(image::FirmwareImage& image, std::uint64_t end);

// Widens every run outward to start and end at multiples of `multiple` (at least 1), the
// image's fill in the addresses added.
std::optional<std::string> AlignRuns(image::FirmwareImage& image, std::uint32_t multiple);

// Does the operations to the image of the file block with the label, whose file is called
// `name`. nullopt when one of them cannot be done, with the block's message to sink and
// the detail line "NAME: REASON".
std::optional<image::FirmwareImage> ApplyRangeOperations(image::FirmwareImage image, const RangeOperations& operations,
                                                         std::string_view label, std::string_view name,
                                                         platform::MessageSink& sink);

}  // namespace duomira::transform
