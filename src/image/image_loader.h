#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "image/block_messages.h"
#include "image/firmware_image.h"
#include "image/form_options.h"
#include "image/read_result.h"
#include "platform/byte_buffer.h"
#include "platform/message_sink.h"

namespace duomira::image {

inline constexpr std::string_view kDefaultFill = "00";
inline constexpr std::string_view kDefaultBase = "0";

// How a file block says which format its file has: the format it forces (one that is read),
// or nullopt for the format the extension names (see the format table), and for any other
// extension the format its first bytes show (ELF, UF2, DfuSe, TI-TXT), else BIN.
using FormatChoice = std::optional<FileFormat>;

// The choice by its name on the command line and in machine-readable reports: "auto" or
// the name of the format it forces.
std::string_view FormatChoiceName(FormatChoice choice);

// The choice behind an item index of the window's format group or a stored setting:
// 0 by extension, then the formats that are read in the format table's order (1 BIN, 2 HEX,
// 3 S-record, 4 ELF, 5 UF2, 6 DfuSe, 7 TI-TXT, 8 Verilog), any other value BIN.
FormatChoice FormatChoiceFromIndex(int index);

// What one file block asks to load: its label ("文件1", "文件2") for messages, the file
// name, the format choice, the fill text (for formats that leave addresses undefined), the
// base text (the address of a BIN file's first byte), whether a load in doubt fails, and
// what the forms that need more are read with (the UF2 family, the DfuSe target, the
// Verilog words).
struct FileBlock {
  std::string label;
  std::string fileName;
  FormatChoice format = std::nullopt;
  std::string fillText = std::string(kDefaultFill);
  std::string baseText = std::string(kDefaultBase);
  bool strict = false;
  FormOptions options = {};
};

// A doubt that a load had about its file: the file as its block names it, where and why.
struct FileWarning {
  std::string fileName;
  LoadWarning warning;

  bool operator==(const FileWarning&) const = default;
};

// An image as a file block loaded it, and the doubts the load had about the file, in the
// order of the file. It stands for its image wherever one is asked for.
struct LoadedImage : FirmwareImage {
  std::vector<FileWarning> warnings;
};

// Loads a file block. On a failure of the user's input it hands the block's message to
// sink and returns nullopt: a missing file (or a directory; its detail line says which), a
// bad fill text for a format that leaves addresses undefined (HEX, S-record, ELF), a file
// its format cannot read (the message with a detail line that says where and why), a bad
// base text for BIN or a BIN file that does not fit the address space from its base on;
// for a strict block also a file its format read with warnings (the message with a detail
// line per warning). A BIN file ignores a fill text it cannot use (fill 00 then). Platform
// errors propagate as PlatformError.
std::optional<LoadedImage> LoadImageFile(const FileBlock& block, platform::MessageSink& sink);

// LoadImageFile on a content already read (standard input, a pipe): the block's file name
// only names the file in messages and chooses the format by its extension.
std::optional<LoadedImage> LoadImageContent(const FileBlock& block, platform::ByteBuffer content, platform::MessageSink& sink);

}  // namespace duomira::image
