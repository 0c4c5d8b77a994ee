#include <QApplication>
#include <exception>

#include "app/app_setup.h"
#include "app/qt_ui_service.h"
#include "app/tfm_main.h"
#include "platform/platform_error.h"
#include "settings/settings.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  duomira::app::SetUpApplication(application);
  duomira::app::QtUiService service;
  try {
    duomira::app::TfmMain window(service,
                                 duomira::settings::SettingsPath(QCoreApplication::applicationDirPath().toStdString()),
                                 QCoreApplication::applicationFilePath().toStdString());
    window.show();
    return QApplication::exec();
  } catch (const duomira::platform::PlatformError& error) {
    service.ShowException(nullptr, QString::fromUtf8(error.what()));
  } catch (const std::exception&) {
    service.ShowException(nullptr, QString());
  }
  return 1;
}
