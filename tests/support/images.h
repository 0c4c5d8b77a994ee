#pragma once

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "image/firmware_image.h"
#include "image/hex_reader.h"

namespace duomira::test {

// A BIN image of the given bytes, as the loader makes it.
inline image::TFirmwareImage BinImage(const std::vector<std::uint8_t>& bytes) {
  image::TFirmwareImage image;
  image.Data.resize(bytes.size());
  std::copy(bytes.begin(), bytes.end(), image.Data.data());
  image.MinAddr = 0;
  image.MaxAddr = static_cast<std::uint32_t>(bytes.size() - 1);
  image.Kind = image::ikBin;
  return image;
}

// A HEX image read from text that must be valid.
inline image::TFirmwareImage HexImage(const std::string& text, std::uint8_t fill = 0xFF) {
  image::TFirmwareImage image;
  if (!image::ReadHexText(text, image, fill)) throw std::runtime_error("invalid HEX text in a test");
  return image;
}

}  // namespace duomira::test
