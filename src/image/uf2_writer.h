#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "image/firmware_image.h"
#include "platform/byte_buffer.h"

namespace duomira::image {

// The image as UF2 blocks in ascending address order, one for each 256-byte stretch of
// addresses aligned to 256 in which the image defines a byte, as bootloaders take them: a
// payload of 256 bytes, the image's fill at the addresses it leaves undefined. Blocks are
// numbered 0 to their count - 1 and carry the family (flag 0x2000) when one is given, else
// the image's own, else none. Throws PlatformError "Stream read error" when the image maps
// a file that was cut short meanwhile.
platform::ByteBuffer FormatUf2(const FirmwareImage& image, std::optional<std::uint32_t> family);

// FormatUf2 written to a file through the safe replace, block by block. Platform errors:
// "Cannot create file NAME", "Stream write error", "Stream read error"; on each the
// existing file stays as it was.
void SaveUf2File(const FirmwareImage& image, const std::string& fileName, std::optional<std::uint32_t> family);

}  // namespace duomira::image
