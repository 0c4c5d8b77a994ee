/*
 * Picks the settings file beside the program when one is already there or that folder can be
 * written, and otherwise the one in the user's configuration folder.
 */
#include "settings/settings_location.h"

#include "platform/file_names.h"
#include "platform/folders.h"
#include "settings/settings.h"

namespace duomira::settings {

std::string ChooseSettingsPath(const std::string& executableFolder, const std::string& userConfigFolder) {
  const std::string besideTheProgram = SettingsPath(executableFolder);
  if (platform::FileExists(besideTheProgram) || platform::IsWritableFolder(executableFolder)) return besideTheProgram;
  return SettingsPath(userConfigFolder);
}

}  // namespace duomira::settings
