#include "settings/settings.h"

#include "platform/folders.h"
#include "platform/ini_file.h"

namespace duomira::settings {
namespace {

constexpr const char* kSection = "Options";

// A block's key: the name and the block's number, "File1".
std::string BlockKey(const char* name, std::size_t block) { return name + std::to_string(block + 1); }

}  // namespace

std::string SettingsPath(const std::string& folder) {
  if (folder.empty() || folder.back() == '/') return folder + "Duomira.ini";
  return folder + "/Duomira.ini";
}

WindowSettings ReadSettings(const std::string& iniPath) {
  const platform::IniFile ini(iniPath);
  WindowSettings settings;
  const WindowSettings defaults;
  const BlockSettings block;
  for (std::size_t b = 0; b < settings.blocks.size(); ++b) {
    BlockSettings& read = settings.blocks[b];
    read.file = ini.ReadString(kSection, BlockKey("File", b), block.file);
    read.format = ini.ReadInteger(kSection, BlockKey("Format", b), block.format);
    read.fill = ini.ReadString(kSection, BlockKey("Fill", b), block.fill);
    read.base = ini.ReadString(kSection, BlockKey("Base", b), block.base);
    read.fromLowest = ini.ReadInteger(kSection, BlockKey("FromLowest", b), 0) != 0;
    read.offset = ini.ReadString(kSection, BlockKey("Offset", b), block.offset);
    read.crop = ini.ReadString(kSection, BlockKey("Crop", b), block.crop);
    read.symbols = ini.ReadString(kSection, BlockKey("Symbols", b), block.symbols);
  }
  settings.compare = ini.ReadInteger(kSection, "Compare", defaults.compare);
  settings.left = ini.ReadInteger(kSection, "Left", defaults.left);
  settings.top = ini.ReadInteger(kSection, "Top", defaults.top);
  settings.width = ini.ReadInteger(kSection, "Width", defaults.width);
  settings.height = ini.ReadInteger(kSection, "Height", defaults.height);
  settings.view = ini.ReadInteger(kSection, "View", defaults.view);
  settings.language = ini.ReadString(kSection, "Language", defaults.language);
  settings.compareOnChange = ini.ReadInteger(kSection, "CompareOnChange", 0) != 0;
  settings.lenientHex = ini.ReadInteger(kSection, "LenientHex", 0) != 0;
  settings.summaryChecksum = ini.ReadString(kSection, "SummaryChecksum", defaults.summaryChecksum);
  settings.ignore = ini.ReadString(kSection, "Ignore", defaults.ignore);
  return settings;
}

void WriteSettings(const std::string& iniPath, const WindowSettings& settings) {
  platform::IniFile ini(iniPath);
  const auto& blocks = settings.blocks;
  // Key by key, each for block 1 and then block 2: File1, File2, Format1, ...
  for (std::size_t b = 0; b < blocks.size(); ++b) ini.WriteString(kSection, BlockKey("File", b), blocks[b].file);
  for (std::size_t b = 0; b < blocks.size(); ++b) ini.WriteInteger(kSection, BlockKey("Format", b), blocks[b].format);
  for (std::size_t b = 0; b < blocks.size(); ++b) ini.WriteString(kSection, BlockKey("Fill", b), blocks[b].fill);
  ini.WriteInteger(kSection, "Compare", settings.compare);
  for (std::size_t b = 0; b < blocks.size(); ++b) ini.WriteString(kSection, BlockKey("Base", b), blocks[b].base);
  for (std::size_t b = 0; b < blocks.size(); ++b) {
    ini.WriteInteger(kSection, BlockKey("FromLowest", b), blocks[b].fromLowest ? 1 : 0);
  }
  for (std::size_t b = 0; b < blocks.size(); ++b) ini.WriteString(kSection, BlockKey("Offset", b), blocks[b].offset);
  for (std::size_t b = 0; b < blocks.size(); ++b) ini.WriteString(kSection, BlockKey("Crop", b), blocks[b].crop);
  ini.WriteInteger(kSection, "Left", settings.left);
  ini.WriteInteger(kSection, "Top", settings.top);
  ini.WriteInteger(kSection, "Width", settings.width);
  ini.WriteInteger(kSection, "Height", settings.height);
  ini.WriteInteger(kSection, "View", settings.view);
  ini.WriteString(kSection, "Language", settings.language);
  ini.WriteInteger(kSection, "CompareOnChange", settings.compareOnChange ? 1 : 0);
  ini.WriteInteger(kSection, "LenientHex", settings.lenientHex ? 1 : 0);
  ini.WriteString(kSection, "SummaryChecksum", settings.summaryChecksum);
  for (std::size_t b = 0; b < blocks.size(); ++b) ini.WriteString(kSection, BlockKey("Symbols", b), blocks[b].symbols);
  ini.WriteString(kSection, "Ignore", settings.ignore);
  // The user's configuration folder may not exist before the first write.
  platform::CreateFolders(platform::FolderOf(iniPath));
  ini.Save();
}

}  // namespace duomira::settings
