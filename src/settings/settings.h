#pragma once

#include <cstdint>
#include <string>

#include "image/image_loader.h"

namespace duomira::settings {

// What the window keeps from one run to the next: the file blocks' names, format choices,
// fill texts, base texts and whether a BIN is saved from the lowest address, the compare
// mode, and where the window was, how large, and which view it showed. Item indexes are
// stored as read; the window clamps them to its radio groups and itself to the screen.
struct WindowSettings {
  std::string file1;
  std::string file2;
  std::int32_t format1 = 0;
  std::int32_t format2 = 0;
  std::string fill1 = std::string(image::kDefaultFill);
  std::string fill2 = std::string(image::kDefaultFill);
  std::int32_t compare = 0;
  std::string base1 = std::string(image::kDefaultBase);
  std::string base2 = std::string(image::kDefaultBase);
  bool fromLowest1 = false;
  bool fromLowest2 = false;
  // The window's client area on the screen, at its first start 939×559 at 221,177.
  std::int32_t left = 221;
  std::int32_t top = 177;
  std::int32_t width = 939;
  std::int32_t height = 559;
  std::int32_t view = 0;  // 0 the list of differences, 1 the side-by-side view
};

// "Duomira.ini" in the folder.
std::string SettingsPath(const std::string& folder);

// The keys of section "Options"; defaults for whatever is missing or unreadable.
WindowSettings ReadSettings(const std::string& iniPath);

// Writes every key, the seven of the first version first, keeping everything else in the
// file, and creates the file's folder when it is missing. Throws PlatformError "Unable to
// write to PATH" when the file cannot be written.
void WriteSettings(const std::string& iniPath, const WindowSettings& settings);

}  // namespace duomira::settings
