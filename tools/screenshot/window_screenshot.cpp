// Opens the window as the program does, optionally presses Compare or Help or shows the
// side-by-side view (at the first difference, or at an address), and saves a picture of
// it once any work has ended, so a person can check how it looks.
// Usage: duomira-screenshot DUOMIRA SETTINGS.ini OUT.png [compare|help|side-by-side [ADDRESS]]
// DUOMIRA is the built window, whose appended package holds the interface texts.
#include <QApplication>
#include <QPixmap>
#include <QTimer>
#include <iostream>

#include "app/app_setup.h"
#include "app/main_window.h"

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
  std::optional<QString> AskText(QWidget*, const QString&, const QString&, const QString&) override { return answer; }

  std::optional<QString> answer;  // what the text question is answered with
};

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  if (argc < 4) {
    std::cerr << "usage: duomira-screenshot DUOMIRA SETTINGS.ini OUT.png [compare|help|side-by-side [ADDRESS]]\n";
    return 2;
  }
  duomira::app::SetUpApplication();
  PrintingUiService service;
  duomira::app::MainWindow window(service, argv[2], argv[1]);
  window.show();
  const QString press = argc > 4 ? QString::fromLocal8Bit(argv[4]) : QString();
  const QString address = argc > 5 ? QString::fromLocal8Bit(argv[5]) : QString();
  if (press == QLatin1String("help")) window.showHelp();
  if (press == QLatin1String("compare") || press == QLatin1String("side-by-side")) window.compareImages();
  bool sideShown = false;
  int status = 0;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (window.Busy()) return;
    if (press == QLatin1String("side-by-side") && !sideShown) {
      sideShown = true;
      if (address.isEmpty()) {
        window.nextDifference();
      } else {
        service.answer = address;
        window.goToAddress();
      }
      return;
    }
    poll.stop();
    if (!window.grab().save(QString::fromLocal8Bit(argv[3]))) status = 1;
    QApplication::quit();
  });
  poll.start(300);
  QApplication::exec();
  return status;
}
