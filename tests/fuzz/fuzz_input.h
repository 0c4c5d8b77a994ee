#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "image/firmware_image.h"
#include "image/hex_reader.h"
#include "platform/message_sink.h"
#include "platform/platform_error.h"
#include "support/images.h"

namespace duomira::fuzz {

inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// The fill byte of the HEX images made from inputs; any value would do.
inline constexpr std::uint8_t kFill = 0xA5;

// The largest HEX image the property targets take. Buffers grow by doubling and the steps
// after the read hold another image or text of about its size, so a quarter of what a
// fuzzing run may ask for at once (allocation_limit.cpp) leaves room for all of them.
inline constexpr std::size_t kLargestImage = std::size_t{8} << 20;

// The image an input reads as, if it reads as Intel HEX text and fits kLargestImage.
inline std::optional<image::TFirmwareImage> InputAsHex(const std::uint8_t* data, std::size_t size) {
  image::TFirmwareImage hex;
  try {
    if (!image::ReadHexText(AsText(data, size), hex, kFill) || hex.Data.size() > kLargestImage) return std::nullopt;
  } catch (const platform::PlatformError&) {
    return std::nullopt;  // a record at 2 GiB or beyond, or beyond the memory the run grants
  }
  return hex;
}

// The images an input stands for: its bytes as a BIN file and, if it has one, its HEX image.
inline std::vector<image::TFirmwareImage> InputImages(const std::uint8_t* data, std::size_t size) {
  std::vector<image::TFirmwareImage> images;
  images.push_back(test::BinImage(std::vector<std::uint8_t>(data, data + size)));
  if (std::optional<image::TFirmwareImage> hex = InputAsHex(data, size)) images.push_back(std::move(*hex));
  return images;
}

// Keeps the messages the loader hands to the user.
class RecordingSink : public platform::MessageSink {
 public:
  void ShowMessage(const std::string& text) override { messages.push_back(text); }
  std::vector<std::string> messages;
};

}  // namespace duomira::fuzz
