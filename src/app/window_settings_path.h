#pragma once

#include <string>

namespace duomira::app {

// The user's folder for Duomira's configuration: $XDG_CONFIG_HOME/duomira, or
// ~/.config/duomira where that is not set.
std::string UserConfigFolder();

// The settings file of the running program: beside it or in UserConfigFolder, as
// settings::ChooseSettingsPath decides.
std::string WindowSettingsPath();

}  // namespace duomira::app
