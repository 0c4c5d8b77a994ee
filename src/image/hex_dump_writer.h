#pragma once

#include <optional>
#include <string>

#include "image/firmware_image.h"
#include "platform/byte_buffer.h"
#include "platform/text_sink.h"

namespace duomira::image {

// The image as a hex dump, the addresses within `range` only (all when unset): 16
// addresses a row, rows aligned to 16, each the row's address in 8 digits, its bytes as
// upper-case digit pairs in two groups of 8 and the bytes as ASCII between bars ("." for
// bytes that are no printable ASCII); an address the image leaves undefined is blank in
// both. Whole rows without a defined address between two rows with one are folded into one
// line, as the side-by-side view folds them: "未定义 08000030–080000FF（208 字节）". LF after every
// line, as the reports have it. Throws PlatformError "Stream read error" when the image
// maps a file that was cut short meanwhile.
void WriteHexDump(const FirmwareImage& image, platform::TextSink& out, std::optional<AddressRange> range = std::nullopt);

platform::ByteBuffer FormatHexDump(const FirmwareImage& image);

// FormatHexDump written to a file through the safe replace, block by block. Platform
// errors: "Cannot create file NAME", "Stream write error", "Stream read error"; on each the
// existing file stays as it was.
void SaveHexDumpFile(const FirmwareImage& image, const std::string& fileName);

}  // namespace duomira::image
