#pragma once

#include <string>

#include "image/firmware_image.h"
#include "platform/whole_file.h"

namespace duomira::test {

// Whether an image made from a file maps it, so that cutting the file short reaches the
// image. Windows reads files instead (see platform::RegularFile::Map).
#ifdef _WIN32
inline constexpr bool kFilesAreMapped = false;
#else
inline constexpr bool kFilesAreMapped = true;
#endif
inline constexpr const char* kFilesAreRead = "files are read, not mapped, here: cutting one short later changes nothing";

// A BIN image over its mapped file, as the loader makes it; a test may then cut the file
// short, as another program rewriting it would.
inline image::FirmwareImage MappedBinImage(const std::string& fileName) {
  return image::FirmwareImage::FromBin(platform::MapWholeFile(fileName), 0);
}

}  // namespace duomira::test
