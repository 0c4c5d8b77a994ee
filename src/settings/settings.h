#pragma once

#include <cstdint>
#include <string>

namespace duomira::settings {

// What the window keeps from one run to the next: the file blocks' names, format choices
// and fill texts, and the compare mode. Item indexes are stored as read; the window
// clamps them to its radio groups.
struct WindowSettings {
  std::string file1;
  std::string file2;
  std::int32_t format1 = 0;
  std::int32_t format2 = 0;
  std::string fill1 = "00";
  std::string fill2 = "00";
  std::int32_t compare = 0;
};

// "Duomira.ini" in the folder.
std::string SettingsPath(const std::string& folder);

// The seven keys of section "Options"; defaults for whatever is missing or unreadable.
WindowSettings ReadSettings(const std::string& iniPath);

// Writes the seven keys, keeping everything else in the file, and creates the file's
// folder when it is missing. Throws PlatformError "Unable to write to PATH" when the file
// cannot be written.
void WriteSettings(const std::string& iniPath, const WindowSettings& settings);

}  // namespace duomira::settings
