#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "image/firmware_image.h"
#include "image/read_result.h"

namespace duomira::image {

// Reads Intel HEX text into image (format HEX, the given fill): data records (00) at their
// address, extended segment (02) and extended linear (04) address records, every other
// type ignored; any record with byte count 0 ends the text. A later record wins where
// records overlap, and a record that runs past 0xFFFFFFFF goes on at 0. Fails at the
// first malformed line, with its number and why, leaving in image what the earlier lines
// defined; text that ends without a record of count 0 is read successfully.
ReadResult ReadHexText(std::string_view text, FirmwareImage& image, std::uint8_t fill);

// ReadHexText on the whole file (PlatformError "Cannot open file NAME" when it cannot be
// opened).
ReadResult LoadHexFile(const std::string& fileName, FirmwareImage& image, std::uint8_t fill);

}  // namespace duomira::image
