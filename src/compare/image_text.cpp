/*
 * Turns image facts into report text: address ranges, checksums and USB device identifiers, all
 * built on the eight-digit address formatting.
 */
#include "compare/image_text.h"

#include "image/hex_number.h"

namespace duomira::compare {

std::string RangeText(const std::optional<image::AddressRange>& range) {
  if (!range) return "-";
  return image::FormatAddress(range->first) + "---" + image::FormatAddress(range->last);
}

std::string Crc32Text(std::uint32_t crc) { return image::FormatAddress(crc); }

std::string Sha256Text(const image::Sha256Digest& digest) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  for (const std::uint8_t byte : digest) {
    // High nibble first, so byte 0xA7 gives "a7".
    text += kDigits[byte >> 4];
    text += kDigits[byte & 0x0F];
  }
  return text;
}

std::string UsbDeviceText(const image::UsbDevice& device) {
  // The eight-digit form keeps its last four digits, so vendor 0x0483 becomes "00000483" and then
  // "0483".
  const auto four = [](std::uint16_t value) { return image::FormatAddress(value).substr(4); };
  return four(device.vendor) + ":" + four(device.product) + " " + four(device.release);
}

}  // namespace duomira::compare
