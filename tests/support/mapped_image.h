#pragma once

#include <string>

#include "image/firmware_image.h"
#include "platform/whole_file.h"

namespace duomira::test {

// A BIN image over its mapped file, as the loader makes it; a test may then cut the file
// short, as another program rewriting it would.
inline image::TFirmwareImage MappedBinImage(const std::string& fileName) {
  image::TFirmwareImage image;
  image.Data = platform::MapWholeFile(fileName);
  image.MinAddr = 0;
  image.MaxAddr = static_cast<std::uint32_t>(image.Data.size() - 1);
  image.Kind = image::ikBin;
  return image;
}

}  // namespace duomira::test
