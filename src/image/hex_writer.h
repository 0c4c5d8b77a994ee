#pragma once

#include <string>

#include "image/firmware_image.h"
#include "platform/byte_buffer.h"

namespace duomira::image {

// The image as Intel HEX text in one plain layout: data records of at most 16 bytes in
// ascending address order, each run of defined bytes starting its own records, an
// extended linear address record before each record that starts in another 64 KiB segment
// than the one before, and the end record; CR LF after every line. Undefined addresses are
// never written, so the fill has no effect. Throws PlatformError "Stream read error" when
// the image maps a file that was cut short meanwhile.
platform::ByteBuffer FormatHexText(const FirmwareImage& image);

// FormatHexText written to a file through the safe replace, block by block. Platform
// errors: "Cannot create file NAME", "Stream write error", "Stream read error"; on each
// the existing file stays as it was.
void SaveHexFile(const FirmwareImage& image, const std::string& fileName);

}  // namespace duomira::image
