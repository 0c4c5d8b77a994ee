#pragma once

#include <optional>
#include <string>

#include "image/firmware_image.h"
#include "image/record_layout.h"
#include "platform/byte_buffer.h"

namespace duomira::image {

// Why the image cannot be written as Intel HEX in the layout, if it cannot: a record
// length outside 1 to 255, or segment addressing for an image or a start address above
// 0xFFFFF, which extended segment addresses (with 64 KiB aligned segments) cannot reach.
std::optional<std::string> HexLayoutProblem(const FirmwareImage& image, const RecordLayout& layout);

// The image as Intel HEX text, by default in one plain layout: data records of at most 16
// bytes in ascending address order, each run of defined bytes starting its own records, an
// extended linear address record before each record that starts in another 64 KiB segment
// than the one before (a run that crosses into the next segment stays in its record, as
// linear addressing allows), and the end record; CR LF after every line. The layout may
// choose other record lengths, records aligned to multiples of their length, extended
// segment addressing (records then end at each 64 KiB boundary, which an offset within a
// segment cannot cross), a start address record (05 with linear, 03 with segment
// addressing) before the end record, and LF. Undefined addresses are never written, so the
// fill has no effect. A layout that fails HexLayoutProblem throws std::invalid_argument with its reason before any record is
// written. Throws PlatformError "Stream read error" when the image maps a file that was cut short meanwhile.
platform::ByteBuffer FormatHexText(const FirmwareImage& image, const RecordLayout& layout = {});

// FormatHexText written to a file through the safe replace, block by block. Platform
// errors: "Cannot create file NAME", "Stream write error", "Stream read error"; on each
// the existing file stays as it was.
void SaveHexFile(const FirmwareImage& image, const std::string& fileName, const RecordLayout& layout = {});

}  // namespace duomira::image
