#pragma once

#include <cstdint>
#include <string>

#include "image/firmware_image.h"
#include "platform/message_sink.h"

namespace duomira::image {

// The labels that name the two file blocks in messages.
inline constexpr const char* kFile1Label = "文件1";
inline constexpr const char* kFile2Label = "文件2";

// The format choices of a file block.
inline constexpr std::int32_t kFormatByExtension = 0;
inline constexpr std::int32_t kFormatBin = 1;
inline constexpr std::int32_t kFormatHex = 2;

// Loads one file block (label "文件1" or "文件2") into a freshly created image. On a
// failure of the user's input it hands the message to sink and returns false: a missing
// file (or a directory), a bad fill text for HEX, malformed HEX text. Any format index
// other than 0 (by extension, ".HEX" in any case) and 2 (HEX) reads the file as BIN,
// which ignores the fill text. Platform errors propagate as PlatformError.
bool LoadImageFile(const std::string& label, const std::string& fileName, TFirmwareImage& image,
                   const std::string& fillText, std::int32_t formatIndex, platform::MessageSink& sink);

}  // namespace duomira::image
