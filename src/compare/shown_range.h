#pragma once

#include <cstdint>
#include <optional>

#include "image/firmware_image.h"

namespace duomira::compare {

// The address range the report's range lines show for an image: its lowest and highest
// defined address. An image without bytes has no range; its line shows what the address
// fields of such an image hold, a BIN file's base and base - 1, FFFFFFFF and 0 for the
// formats of records. Two ranges are the same when both images hold bytes over the same
// addresses, or both hold none and would show the same line.
class ShownRange {
 public:
  static ShownRange Of(const image::FirmwareImage& image);

  const std::optional<image::AddressRange>& defined() const { return defined_; }
  // The lowest and the highest address as the range line prints them.
  std::uint32_t PrintedFirst() const;
  std::uint32_t PrintedLast() const;

  bool operator==(const ShownRange&) const = default;

 private:
  std::optional<image::AddressRange> defined_;
  std::optional<std::uint32_t> emptyBinBase_;  // the base of a BIN image without bytes
};

}  // namespace duomira::compare
