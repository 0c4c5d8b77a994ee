#pragma once

#include <string>

#include "image/firmware_image.h"
#include "platform/byte_buffer.h"

namespace duomira::image {

// The image as TI-TXT text: an "@ADDR" line (4 hexadecimal digits below 0x10000, at least
// 6 above) for each run of defined bytes, then its bytes 16 a line as upper-case digit
// pairs separated by blanks, and "q" at the end; CR LF after every line: srec_cat's layout
// but for the line ends. Undefined addresses are never written. Throws PlatformError "Stream read error" when the image maps
// a file that was cut short meanwhile.
platform::ByteBuffer FormatTiTxtText(const FirmwareImage& image);

// FormatTiTxtText written to a file through the safe replace, block by block. Platform
// errors: "Cannot create file NAME", "Stream write error", "Stream read error"; on each the
// existing file stays as it was.
void SaveTiTxtFile(const FirmwareImage& image, const std::string& fileName);

}  // namespace duomira::image
