#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "image/firmware_image.h"
#include "image/block_messages.h"
#include "platform/message_sink.h"

namespace duomira::image {

inline constexpr std::string_view kDefaultFill = "00";
inline constexpr std::string_view kDefaultBase = "0";

// How a file block says which format its file has.
enum class FormatChoice {
  kByExtension,  // ".hex" in any letter case reads as Intel HEX, anything else as BIN
  kBin,
  kHex,
};

// The choices by their names on the command line and in machine-readable reports, in the
// order of the enumeration.
inline constexpr std::array<std::string_view, 3> kFormatChoiceNames = {"auto", "bin", "hex"};

// The choice behind an item index of the window's format group or a stored setting:
// 0 by extension, 2 HEX, any other value BIN.
FormatChoice FormatChoiceFromIndex(int index);

// What one file block asks to load: its label ("文件1", "文件2") for messages, the file
// name, the format choice, the fill text (for formats that leave addresses undefined) and
// the base text (the address of a BIN file's first byte).
struct FileBlock {
  std::string label;
  std::string fileName;
  FormatChoice format = FormatChoice::kByExtension;
  std::string fillText = std::string(kDefaultFill);
  std::string baseText = std::string(kDefaultBase);
};

// Loads a file block. On a failure of the user's input it hands the block's message to
// sink and returns nullopt: a missing file (or a directory), a bad fill text for HEX,
// malformed HEX text, a bad base text for BIN or a BIN file that does not fit the address
// space from its base on. A BIN file ignores a fill text it cannot use (fill 00 then).
// Platform errors propagate as PlatformError.
std::optional<FirmwareImage> LoadImageFile(const FileBlock& block, platform::MessageSink& sink);

}  // namespace duomira::image
