#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "image/firmware_image.h"
#include "image/image_checksums.h"

namespace duomira::compare {

// "FIRST---LAST" in eight hexadecimal digits each, "-" for an image without bytes.
std::string RangeText(const std::optional<image::AddressRange>& range);
// Eight upper-case hexadecimal digits.
std::string Crc32Text(std::uint32_t crc);
// 64 lower-case hexadecimal digits, as sha256sum prints them.
std::string Sha256Text(const image::Sha256Digest& digest);
// A USB device as lsusb names it, "0483:DF11", with its release: "0483:DF11 FFFF".
std::string UsbDeviceText(const image::UsbDevice& device);

}  // namespace duomira::compare
