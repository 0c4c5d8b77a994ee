#pragma once

#include <optional>
#include <string>

#include "image/firmware_image.h"
#include "image/record_layout.h"
#include "platform/byte_buffer.h"

namespace duomira::image {

// Why the image cannot be written as S-records in the layout, if it cannot: a record
// length of 0 or more than the type's count byte allows (252 data bytes for S1, 251 for S2,
// 250 for S3), or a type whose address cannot hold the image's highest address or the
// start address its end record carries.
std::optional<std::string> SrecLayoutProblem(const FirmwareImage& image, const RecordLayout& layout);

// The image as Motorola S-record text, by default: the S0 header "Duomira"; data records of
// at most 16 bytes in ascending address order, each run of defined bytes starting its own
// records, all of the smallest type among S1, S2 and S3 whose address holds the image's
// highest address and its start address; an S5 record with the number of data records (S6
// above 65535, none above 16777215, which no count record holds); and the end record of
// the data type (S9, S8, S7) with the image's start address (0 where it has none). CR LF
// after every line. The layout may choose the record length, records aligned to multiples
// of it, the data type, no count record, the start address and LF. Undefined addresses are
// never written. A layout that fails SrecLayoutProblem throws std::invalid_argument with its reason before any record is written.
// Throws PlatformError "Stream read error" when the image maps a file that was cut short meanwhile.
platform::ByteBuffer FormatSrecText(const FirmwareImage& image, const RecordLayout& layout = {});

// FormatSrecText written to a file through the safe replace, block by block. Platform
// errors: "Cannot create file NAME", "Stream write error", "Stream read error"; on each
// the existing file stays as it was.
void SaveSrecFile(const FirmwareImage& image, const std::string& fileName, const RecordLayout& layout = {});

}  // namespace duomira::image
