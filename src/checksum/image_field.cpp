#include "checksum/image_field.h"

#include <algorithm>

#include "image/hex_number.h"

namespace duomira::checksum {

std::optional<image::AddressRange> FieldRange(std::uint32_t address, std::size_t size) {
  const std::uint64_t last = std::uint64_t{address} + size - 1;
  if (size == 0 || last > 0xFFFFFFFF) return std::nullopt;
  return image::AddressRange{address, static_cast<std::uint32_t>(last)};
}

std::optional<std::vector<std::uint8_t>> DefinedBytes(const image::FirmwareImage& image, image::AddressRange field) {
  // Runs neither overlap nor touch, so a field defined throughout lies in one run.
  const std::vector<image::AddressRun>& runs = image.runs();
  const auto run =
      std::partition_point(runs.begin(), runs.end(), [&field](const image::AddressRun& r) { return r.last() < field.first; });
  if (run == runs.end() || run->start > field.first || run->last() < field.last) return std::nullopt;
  const auto from = run->bytes.begin() + (field.first - run->start);
  std::vector<std::uint8_t> bytes(from, from + (std::uint64_t{field.last} - field.first + 1));
  image.EnsureIntact();
  return bytes;
}

std::string RangeText(image::AddressRange range) {
  return "0x" + image::FormatAddress(range.first) + "..0x" + image::FormatAddress(range.last);
}

}  // namespace duomira::checksum
