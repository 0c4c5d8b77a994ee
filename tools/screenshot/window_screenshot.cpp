// Opens the window as the program does, optionally presses Compare or Help, and saves a
// picture of it, so a person can check how it looks.
// Usage: duomira-screenshot DUOMIRA SETTINGS.ini OUT.png [compare|help]
// DUOMIRA is the built window, whose appended package holds the interface texts.
#include <QApplication>
#include <QPixmap>
#include <QTimer>
#include <iostream>

#include "app/app_setup.h"
#include "app/tfm_main.h"

namespace {

// Prints what the window would show in a box, so that nothing waits for a click.
class PrintingUiService : public duomira::app::UiService {
 public:
  void ShowMessage(QWidget*, const QString& text, const QString& detail) override {
    if (!detail.isEmpty()) std::cerr << detail.toStdString() << '\n';
    std::cerr << text.toStdString() << '\n';
  }
  void ShowException(QWidget*, const QString& message) override { std::cerr << message.toStdString() << ".\n"; }
  std::optional<QString> RunFileDialog(QWidget*, const duomira::app::FileDialogState&) override { return std::nullopt; }
  void OpenUrl(const QString&) override {}
};

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  if (argc < 4) {
    std::cerr << "usage: duomira-screenshot DUOMIRA SETTINGS.ini OUT.png [compare|help]\n";
    return 2;
  }
  duomira::app::SetUpApplication(application);
  PrintingUiService service;
  duomira::app::TfmMain window(service, argv[2], argv[1]);
  window.show();
  const QString press = argc > 4 ? QString::fromLocal8Bit(argv[4]) : QString();
  if (press == QLatin1String("compare")) window.RzBitBtn1Click();
  if (press == QLatin1String("help")) window.RzBitBtn2Click();
  int status = 0;
  QTimer::singleShot(300, [&] {
    if (!window.grab().save(QString::fromLocal8Bit(argv[3]))) status = 1;
    QApplication::quit();
  });
  QApplication::exec();
  return status;
}
