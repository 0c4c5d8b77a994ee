#pragma once

#include <cstdint>
#include <map>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "image/firmware_image.h"
#include "image/hex_reader.h"
#include "image/image_builder.h"
#include "image/read_result.h"
#include "platform/byte_buffer.h"

namespace duomira::image {

// How a test shows a failure that differs from the one expected.
inline void PrintTo(const LoadFailure& failure, std::ostream* os) {
  *os << "line " << (failure.line ? std::to_string(*failure.line) : "none") << ": " << failure.reason;
}

}  // namespace duomira::image

namespace duomira::test {

inline platform::ByteBuffer Buffer(const std::vector<std::uint8_t>& bytes) {
  platform::ByteBuffer buffer;
  buffer.resize(bytes.size());
  std::copy(bytes.begin(), bytes.end(), buffer.data());
  return buffer;
}

// A BIN image of the given bytes, as the loader makes it.
inline image::FirmwareImage BinImage(const std::vector<std::uint8_t>& bytes, std::uint32_t base = 0, std::uint8_t fill = 0) {
  return image::FirmwareImage::FromBin(Buffer(bytes), base, fill);
}

// A HEX image read from text that must be valid.
inline image::FirmwareImage HexImage(const std::string& text, std::uint8_t fill = 0xFF) {
  image::FirmwareImage image;
  if (!image::ReadHexText(text, image, fill)) throw std::runtime_error("invalid HEX text in a test");
  return image;
}

using Runs = std::vector<std::pair<std::uint32_t, std::vector<std::uint8_t>>>;

// An image of records that defines the given runs (in any order; a later one wins).
inline image::FirmwareImage RecordImage(const Runs& runs, std::uint8_t fill = 0xFF,
                                        image::FileFormat format = image::FileFormat::kHex) {
  image::ImageBuilder builder;
  for (const auto& [start, bytes] : runs) builder.Define(start, bytes);
  return std::move(builder).Build(format, fill);
}

// The defined bytes of an image as address -> value.
inline std::map<std::uint32_t, std::uint8_t> Defined(const image::FirmwareImage& image) {
  std::map<std::uint32_t, std::uint8_t> defined;
  for (const image::AddressRun& run : image.runs()) {
    for (std::size_t k = 0; k < run.bytes.size(); ++k) defined[static_cast<std::uint32_t>(run.start + k)] = run.bytes[k];
  }
  return defined;
}

// The runs of an image as (start, bytes).
inline Runs RunsOf(const image::FirmwareImage& image) {
  Runs runs;
  for (const image::AddressRun& run : image.runs())
    runs.emplace_back(run.start, std::vector<std::uint8_t>(run.bytes.begin(), run.bytes.end()));
  return runs;
}

// An image of the given pieces (start, bytes), later pieces winning where they overlap.
inline image::FirmwareImage ImageOf(const Runs& pieces, image::FileFormat format = image::FileFormat::kHex,
                                    std::uint8_t fill = 0) {
  image::ImageBuilder builder;
  for (const auto& [start, bytes] : pieces) builder.Define(start, bytes);
  return std::move(builder).Build(format, fill);
}

}  // namespace duomira::test
