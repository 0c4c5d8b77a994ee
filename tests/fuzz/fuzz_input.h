#pragma once

#include <algorithm>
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

inline std::string_view AsText(const std::uint8_t* data, std::size_t size) { return {reinterpret_cast<const char*>(data), size}; }

// The fill byte of the HEX images made from inputs; any value would do.
inline constexpr std::uint8_t kFill = 0xA5;

// The largest HEX image the property targets take. Buffers grow by doubling and the steps
// after the read hold another image or text of about its size, so a quarter of what a
// fuzzing run may ask for at once (allocation_limit.cpp) leaves room for all of them.
inline constexpr std::size_t kLargestImage = std::size_t{8} << 20;

// The image an input reads as, if it reads as Intel HEX text and fits kLargestImage.
inline std::optional<image::FirmwareImage> InputAsHex(const std::uint8_t* data, std::size_t size) {
  image::FirmwareImage hex;
  try {
    if (!image::ReadHexText(AsText(data, size), hex, kFill) || hex.DefinedByteCount() > kLargestImage) return std::nullopt;
  } catch (const platform::PlatformError&) {
    return std::nullopt;  // beyond the memory the run grants
  }
  return hex;
}

// The base of the BIN image an input stands for, from its first bytes, so that BIN images
// land anywhere in the address space, the top included.
inline std::uint32_t InputBase(const std::uint8_t* data, std::size_t size) {
  std::uint32_t base = 0;
  for (std::size_t k = 0; k < 4 && k < size; ++k) base = base << 8 | data[k];
  // The bytes must fit below 2^32.
  return size == 0 ? base : static_cast<std::uint32_t>(std::min<std::uint64_t>(base, 0x100000000ull - size));
}

// The images an input stands for: its bytes as a BIN file at InputBase and, if it has one,
// its HEX image.
inline std::vector<image::FirmwareImage> InputImages(const std::uint8_t* data, std::size_t size) {
  std::vector<image::FirmwareImage> images;
  images.push_back(test::BinImage(std::vector<std::uint8_t>(data, data + size), InputBase(data, size)));
  if (std::optional<image::FirmwareImage> hex = InputAsHex(data, size)) images.push_back(std::move(*hex));
  return images;
}

// Whether two images hold the same runs: the same starts and the same bytes.
inline bool SameRuns(const image::FirmwareImage& a, const image::FirmwareImage& b) {
  return std::equal(a.runs().begin(), a.runs().end(), b.runs().begin(), b.runs().end(),
                    [](const image::AddressRun& x, const image::AddressRun& y) {
                      return x.start == y.start && std::equal(x.bytes.begin(), x.bytes.end(), y.bytes.begin(), y.bytes.end());
                    });
}

// Keeps the messages the loader hands to the user.
class RecordingSink : public platform::MessageSink {
 public:
  void ShowMessage(const std::string& text, const std::string&) override { messages.push_back(text); }
  std::vector<std::string> messages;
};

}  // namespace duomira::fuzz
