#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "image/image_loader.h"

namespace duomira::settings {

// What a file block keeps: its file name, format choice (an item index), fill text, base
// text, whether a BIN is saved from its lowest address, the offset and crop texts of its
// range operations, and the ELF file whose symbols name its addresses. Its keys end in the block's
// number ("File1", "File2"); a block's setting is one member here, one key in
// settings.cpp and one control of the block.
struct BlockSettings {
  std::string file;
  std::int32_t format = 0;
  std::string fill = std::string(image::kDefaultFill);
  std::string base = std::string(image::kDefaultBase);
  bool fromLowest = false;
  std::string offset{};
  std::string crop{};
  std::string symbols{};
};

// What the window keeps from one run to the next: the two file blocks, the compare mode,
// where the window was, how large, which view it showed, its language, whether it
// compares again when a file it shows changes, whether it reads HEX files leniently, the
// summary line's checksum algorithm and the ranges a comparison ignores. Item indexes are stored as read; the
// window clamps them to its controls and itself to the screen.
struct WindowSettings {
  std::array<BlockSettings, 2> blocks;
  std::int32_t compare = 0;
  // The window's client area on the screen, at its first start 939×559 at 221,177.
  std::int32_t left = 221;
  std::int32_t top = 177;
  std::int32_t width = 939;
  std::int32_t height = 559;
  std::int32_t view = 0;   // 0 the list of differences, 1 the side-by-side view
  std::string language{};  // "zh", "en", or empty: the language of the system
  bool compareOnChange = false;
  // Lower-case digits, blank lines and blanks after a record accepted in HEX files.
  bool lenientHex = false;
  std::string summaryChecksum{};  // the algorithm of the summary line's checksums; empty: CRC-32
  std::string ignore{};           // range texts separated by commas, as the window's box holds them
};

// "Duomira.ini" in the folder.
std::string SettingsPath(const std::string& folder);

// The keys of section "Options"; defaults for whatever is missing or unreadable.
WindowSettings ReadSettings(const std::string& iniPath);

// Writes every key, the seven of the first version first (File1, File2, Format1, Format2,
// Fill1, Fill2, Compare), keeping everything else in the file, and creates the file's
// folder when it is missing. Throws PlatformError "Unable to write to PATH" when the file
// cannot be written.
void WriteSettings(const std::string& iniPath, const WindowSettings& settings);

}  // namespace duomira::settings
