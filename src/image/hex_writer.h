#pragma once

#include <string>

#include "image/firmware_image.h"
#include "platform/byte_buffer.h"

namespace duomira::image {

// The image as Intel HEX text in one plain layout: data records of at most 16 bytes in
// ascending address order, an extended linear address record before each record that
// starts in another 64 KiB segment than the one before, and the end record; CR LF after
// every line. A HEX image writes only the bytes in use, each run starting its own records;
// a BIN image writes every byte from address 0 in records aligned to 16. Throws
// PlatformError "Stream read error" when Data maps a file that was cut short meanwhile.
platform::ByteBuffer FormatHexText(const TFirmwareImage& image);

// FormatHexText written to a file, with the errors of SaveBinFile.
void SaveHexFile(const TFirmwareImage& image, const std::string& fileName);

}  // namespace duomira::image
