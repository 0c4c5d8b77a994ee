#pragma once

#include <string>

#include "image/firmware_image.h"
#include "platform/whole_file.h"

namespace duomira::test {

// A BIN image over its mapped file, as the loader makes it; a test may then cut the file
// short, as another program rewriting it would.
inline image::FirmwareImage MappedBinImage(const std::string& fileName) {
  return image::FirmwareImage::FromBin(platform::MapWholeFile(fileName), 0);
}

}  // namespace duomira::test
