#pragma once

#include <cstdint>
#include <string>

#include "image/firmware_image.h"

namespace duomira::image {

// Writes the image as a raw binary file whose first byte is the byte at `base`: every
// address from base up to the highest defined one, the image's fill in every gap. base
// must not lie above the lowest defined address. An image without bytes gives an empty
// file. The bytes go to the file block by block, so memory does not grow with the file,
// which may span the whole 4 GiB address space. Platform errors: "Cannot create file
// NAME", "Stream write error", and "Stream read error" when the image maps a file that
// another program cut short; on each the existing file stays as it was.
void SaveBinFile(const FirmwareImage& image, const std::string& fileName, std::uint32_t base = 0);

}  // namespace duomira::image
