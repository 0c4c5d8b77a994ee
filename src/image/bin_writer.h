#pragma once

#include <string>

#include "image/firmware_image.h"

namespace duomira::image {

// Writes Data as a raw binary file starting at address 0; an empty image gives an empty
// file. Platform errors: "Cannot create file NAME", "Stream write error", and "Stream
// read error" when Data maps a file that another program cut short; on each the existing
// file stays as it was.
void SaveBinFile(const TFirmwareImage& image, const std::string& fileName);

}  // namespace duomira::image
