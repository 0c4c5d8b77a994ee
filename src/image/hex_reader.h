#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "image/firmware_image.h"

namespace duomira::image {

// Reads Intel HEX text into a freshly created image: data records (00) at their address,
// extended segment (02) and extended linear (04) address records, every other type
// ignored; any record with byte count 0 ends the text. Gaps below a record take the fill
// byte in Data and 0 in Used. Returns false at the first malformed line, leaving what the
// earlier lines stored; text that ends without a record of count 0 is read successfully.
// Throws PlatformError::OutOfMemory for a record that reaches 0x80000000 or beyond.
bool ReadHexText(std::string_view text, TFirmwareImage& image, std::uint8_t fill);

// ReadHexText on the whole file; Kind is ikHex even when the file cannot be opened
// (PlatformError "Cannot open file NAME").
bool LoadHexFile(const std::string& fileName, TFirmwareImage& image, std::uint8_t fill);

}  // namespace duomira::image
