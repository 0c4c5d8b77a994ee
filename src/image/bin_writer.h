#pragma once

#include <string>

#include "image/firmware_image.h"

namespace duomira::image {

// Writes Data as a raw binary file starting at address 0; an empty image gives an empty
// file. Platform errors: "Cannot create file NAME", "Stream write error"; on either the
// existing file stays as it was.
void SaveBinFile(const TFirmwareImage& image, const std::string& fileName);

}  // namespace duomira::image
