#pragma once

#include <string>

#include "image/firmware_image.h"
#include "platform/byte_buffer.h"

namespace duomira::image {

// The image as Motorola S-record text: the S0 header "Duomira"; data records of at most 16
// bytes in ascending address order, each run of defined bytes starting its own records,
// all of the smallest type among S1, S2 and S3 whose address holds the image's highest
// address; an S5 record with the number of data records (S6 above 65535, none above
// 16777215, which no count record holds); and the end record of the data type (S9, S8, S7)
// with start address 0. CR LF after every line. Undefined addresses are never written.
// Throws PlatformError "Stream read error" when the image maps a file that was cut short
// meanwhile.
platform::ByteBuffer FormatSrecText(const FirmwareImage& image);

// FormatSrecText written to a file through the safe replace, block by block. Platform
// errors: "Cannot create file NAME", "Stream write error", "Stream read error"; on each
// the existing file stays as it was.
void SaveSrecFile(const FirmwareImage& image, const std::string& fileName);

}  // namespace duomira::image
