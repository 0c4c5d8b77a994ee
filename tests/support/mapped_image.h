#pragma once

#include <optional>
#include <stdexcept>
#include <string>

#include "image/firmware_image.h"
#include "platform/regular_file.h"

namespace duomira::test {

// Whether an image made from a file maps it, so that cutting the file short reaches the
// image. Windows reads files instead (see platform::RegularFile::Map).
#ifdef _WIN32
inline constexpr bool kFilesAreMapped = false;
#else
inline constexpr bool kFilesAreMapped = true;
#endif
inline constexpr const char* kFilesAreRead = "files are read, not mapped, here: cutting one short later changes nothing";

// A BIN image over its mapped file, as the loader makes it of a file too large to read; a
// test may then cut the file short, as another program rewriting it would.
inline image::FirmwareImage MappedBinImage(const std::string& fileName) {
  const platform::RegularFile file(fileName);
  std::optional<platform::FileMapping> mapping = file.Map(static_cast<std::size_t>(file.Size()));
  if (!mapping) throw std::runtime_error("cannot map " + fileName);
  return image::FirmwareImage::FromBin(platform::ByteBuffer(std::move(*mapping)), 0);
}

}  // namespace duomira::test
