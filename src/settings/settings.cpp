#include "settings/settings.h"

#include "platform/folders.h"
#include "platform/ini_file.h"

namespace duomira::settings {
namespace {

constexpr const char* kSection = "Options";

}  // namespace

std::string SettingsPath(const std::string& folder) {
  if (folder.empty() || folder.back() == '/') return folder + "Duomira.ini";
  return folder + "/Duomira.ini";
}

WindowSettings ReadSettings(const std::string& iniPath) {
  const platform::IniFile ini(iniPath);
  WindowSettings settings;
  const WindowSettings defaults;
  settings.file1 = ini.ReadString(kSection, "File1", defaults.file1);
  settings.file2 = ini.ReadString(kSection, "File2", defaults.file2);
  settings.format1 = ini.ReadInteger(kSection, "Format1", defaults.format1);
  settings.format2 = ini.ReadInteger(kSection, "Format2", defaults.format2);
  settings.fill1 = ini.ReadString(kSection, "Fill1", defaults.fill1);
  settings.fill2 = ini.ReadString(kSection, "Fill2", defaults.fill2);
  settings.compare = ini.ReadInteger(kSection, "Compare", defaults.compare);
  settings.base1 = ini.ReadString(kSection, "Base1", defaults.base1);
  settings.base2 = ini.ReadString(kSection, "Base2", defaults.base2);
  settings.fromLowest1 = ini.ReadInteger(kSection, "FromLowest1", 0) != 0;
  settings.fromLowest2 = ini.ReadInteger(kSection, "FromLowest2", 0) != 0;
  settings.left = ini.ReadInteger(kSection, "Left", defaults.left);
  settings.top = ini.ReadInteger(kSection, "Top", defaults.top);
  settings.width = ini.ReadInteger(kSection, "Width", defaults.width);
  settings.height = ini.ReadInteger(kSection, "Height", defaults.height);
  settings.view = ini.ReadInteger(kSection, "View", defaults.view);
  return settings;
}

void WriteSettings(const std::string& iniPath, const WindowSettings& settings) {
  platform::IniFile ini(iniPath);
  ini.WriteString(kSection, "File1", settings.file1);
  ini.WriteString(kSection, "File2", settings.file2);
  ini.WriteInteger(kSection, "Format1", settings.format1);
  ini.WriteInteger(kSection, "Format2", settings.format2);
  ini.WriteString(kSection, "Fill1", settings.fill1);
  ini.WriteString(kSection, "Fill2", settings.fill2);
  ini.WriteInteger(kSection, "Compare", settings.compare);
  ini.WriteString(kSection, "Base1", settings.base1);
  ini.WriteString(kSection, "Base2", settings.base2);
  ini.WriteInteger(kSection, "FromLowest1", settings.fromLowest1 ? 1 : 0);
  ini.WriteInteger(kSection, "FromLowest2", settings.fromLowest2 ? 1 : 0);
  ini.WriteInteger(kSection, "Left", settings.left);
  ini.WriteInteger(kSection, "Top", settings.top);
  ini.WriteInteger(kSection, "Width", settings.width);
  ini.WriteInteger(kSection, "Height", settings.height);
  ini.WriteInteger(kSection, "View", settings.view);
  // The user's configuration folder may not exist before the first write.
  platform::CreateFolders(platform::FolderOf(iniPath));
  ini.Save();
}

}  // namespace duomira::settings
