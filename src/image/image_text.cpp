/*
 * Turns ranges, checksums, addresses and USB ids into the text forms the facts and JSON output
 * use, mostly through FormatAddress's eight hexadecimal digits.
 */
#include "image/image_text.h"

#include "image/hex_number.h"

namespace duomira::image {

std::string RangeText(const std::optional<AddressRange>& range) {
  if (!range) return "-";
  return FormatAddress(range->first) + "---" + FormatAddress(range->last);
}

std::string Crc32Text(std::uint32_t crc) { return FormatAddress(crc); }

std::string Sha256Text(const Sha256Digest& digest) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  for (const std::uint8_t byte : digest) {
    // The high nibble comes first.
    text += kDigits[byte >> 4];
    text += kDigits[byte & 0x0F];
  }
  return text;
}

std::string JsonAddress(std::uint32_t address) { return "\"0x" + FormatAddress(address) + "\""; }

std::string JsonAddressOrNull(const std::optional<std::uint32_t>& address) { return address ? JsonAddress(*address) : "null"; }

std::string UsbDeviceText(const UsbDevice& device) {
  // FormatAddress gives eight digits, so dropping the first four leaves a 16-bit value's four:
  // 0x0483 becomes 0483.
  const auto four = [](std::uint16_t value) { return FormatAddress(value).substr(4); };
  return four(device.vendor) + ":" + four(device.product) + " " + four(device.release);
}

}  // namespace duomira::image
