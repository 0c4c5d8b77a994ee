#pragma once

#include <string>

namespace duomira::settings {

// Where the window keeps its settings file. A copy of the program whose folder it may
// write, or that already has a Duomira.ini beside it, keeps it there, so a portable copy
// carries its settings along. Otherwise (a program installed into a folder of the system)
// it goes into userConfigFolder, the user's own folder for Duomira's configuration,
// which the first write creates.
std::string ChooseSettingsPath(const std::string& executableFolder, const std::string& userConfigFolder);

}  // namespace duomira::settings
