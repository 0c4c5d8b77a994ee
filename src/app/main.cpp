#include <QApplication>
#include <iostream>

#include "app/app_setup.h"
#include "app/command_line.h"
#include "app/main_window.h"
#include "app/qt_ui_service.h"
#include "app/window_settings_path.h"
#include "platform/error_message.h"
#include "platform/file_size_limit.h"

int main(int argc, char** argv) {
  if (const auto reply = duomira::app::TextOnlyReply(std::vector<std::string>(argv + 1, argv + argc))) {
    std::cout << *reply;
    return 0;
  }
  duomira::platform::ReportFileSizeLimitAsWriteError();
  QApplication application(argc, argv);
  duomira::app::SetUpApplication();
  duomira::app::QtUiService service;
  try {
    duomira::app::MainWindow window(service, duomira::app::WindowSettingsPath(),
                                    QCoreApplication::applicationFilePath().toStdString());
    // What Qt leaves of the arguments once it has taken its own options.
    window.SetFileNames(QCoreApplication::arguments().mid(1));
    window.show();
    return QApplication::exec();
  } catch (...) {
    service.ShowException(nullptr, QString::fromStdString(duomira::platform::MessageForCurrentException()));
  }
  return 1;
}
