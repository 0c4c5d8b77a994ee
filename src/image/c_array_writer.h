#pragma once

#include <string>
#include <string_view>

#include "image/firmware_image.h"
#include "image/form_options.h"
#include "platform/byte_buffer.h"

namespace duomira::image {

// The C identifier an output file's name gives its arrays: the name without folder and
// extension, every character that cannot stand in an identifier as "_", "image_" before a
// leading digit; "image" for a name without any.
std::string CArrayName(std::string_view fileName);

// The image as C source: `const uint8_t NAME[]` arrays with their address and length as
// `const uint32_t NAME_address` and `NAME_length`, 16 bytes a line as 0xNN; an array per run
// of defined bytes (NAME_0, NAME_1, ... when there are several), or with CArrayLayout::kFilled
// one array from the lowest to the highest address, the fill in every gap. A header
// (`header`) makes them static and guards against a second inclusion. An image without
// bytes has no array. CR LF after every line. Throws PlatformError "Stream read error" when
// the image maps a file that was cut short meanwhile.
platform::ByteBuffer FormatCArrayText(const FirmwareImage& image, std::string_view name, CArrayLayout layout, bool header);

// FormatCArrayText written to fileName through the safe replace, block by block, its name
// from the file's (CArrayName), a header when the file is named .h. Platform errors:
// "Cannot create file NAME", "Stream write error", "Stream read error"; on each the
// existing file stays as it was.
void SaveCArrayFile(const FirmwareImage& image, const std::string& fileName, CArrayLayout layout);

}  // namespace duomira::image
