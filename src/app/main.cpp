#include <QApplication>

#include "app/app_setup.h"
#include "app/qt_ui_service.h"
#include "app/tfm_main.h"
#include "app/window_settings_path.h"
#include "platform/error_message.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  duomira::app::SetUpApplication(application);
  duomira::app::QtUiService service;
  try {
    duomira::app::TfmMain window(service, duomira::app::WindowSettingsPath(),
                                 QCoreApplication::applicationFilePath().toStdString());
    window.show();
    return QApplication::exec();
  } catch (...) {
    service.ShowException(nullptr, QString::fromStdString(duomira::platform::MessageForCurrentException()));
  }
  return 1;
}
