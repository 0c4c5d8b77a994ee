/*
 * Finds the settings file by passing the program's own folder and the user's configuration folder,
 * under Qt's generic config location, to ChooseSettingsPath.
 */
#include "app/window_settings_path.h"

#include <QCoreApplication>
#include <QStandardPaths>

#include "settings/settings_location.h"

namespace duomira::app {

std::string UserConfigFolder() {
  return (QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/duomira")).toStdString();
}

std::string WindowSettingsPath() {
  return settings::ChooseSettingsPath(QCoreApplication::applicationDirPath().toStdString(), UserConfigFolder());
}

}  // namespace duomira::app
