#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "image/firmware_image.h"
#include "image/image_checksums.h"

namespace duomira::image {

// "FIRST---LAST" in eight hexadecimal digits each, "-" for an image without bytes.
std::string RangeText(const std::optional<AddressRange>& range);
// Eight upper-case hexadecimal digits.
std::string Crc32Text(std::uint32_t crc);
// 64 lower-case hexadecimal digits, as sha256sum prints them.
std::string Sha256Text(const Sha256Digest& digest);
// An address in JSON: the string "0x" and eight digits; null for none.
std::string JsonAddress(std::uint32_t address);
std::string JsonAddressOrNull(const std::optional<std::uint32_t>& address);
// A USB device as lsusb names it, "0483:DF11", with its release: "0483:DF11 FFFF".
std::string UsbDeviceText(const UsbDevice& device);

}  // namespace duomira::image
