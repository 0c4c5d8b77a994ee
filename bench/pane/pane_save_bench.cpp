// How long the window's GUI thread stands still while the list of ten million differences
// is saved as text, and how long the save takes: the longest gap between the ticks of a
// 10 ms timer on the GUI thread from the request to the end of the work. Runs on Qt's
// offscreen platform, with the window's dialogs answered here.
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/app_setup.h"
#include "app/main_window.h"
#include "app/pane_view.h"
#include "process_measures.h"

namespace {

using duomira::bench::SecondsSince;

constexpr std::size_t kBytes = 10'000'000;

// Answers every file dialog with one name and shows nothing.
class AnsweringService : public duomira::app::UiService {
 public:
  explicit AnsweringService(QString answer) : answer_(std::move(answer)) {}
  void ShowMessage(QWidget*, const QString& text, const QString&) override { std::printf("%s\n", qPrintable(text)); }
  void ShowException(QWidget*, const QString& message) override { std::printf("%s.\n", qPrintable(message)); }
  std::optional<QString> RunFileDialog(QWidget*, const duomira::app::FileDialogState&) override { return answer_; }
  void OpenUrl(const QString&) override {}
  std::optional<QString> AskText(QWidget*, const QString&, const QString&, const QString&) override { return {}; }

 private:
  QString answer_;
};

void WriteBin(const std::string& path, std::uint8_t offset) {
  std::string bytes(kBytes, '\0');
  for (std::size_t a = 0; a < kBytes; ++a) bytes[a] = static_cast<char>(a * 7 + offset);
  std::ofstream(path, std::ios::binary) << bytes;
}

void WaitWhileBusy(const duomira::app::MainWindow& window) {
  while (window.Busy()) QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  duomira::app::SetUpApplication();
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "duomira-pane-save-bench";
  std::filesystem::create_directories(folder);
  WriteBin((folder / "a.bin").string(), 0);
  WriteBin((folder / "b.bin").string(), 1);
  const std::string report = (folder / "report.txt").string();
  AnsweringService service(QString::fromStdString(report));
  {
    duomira::app::MainWindow window(service, (folder / "Duomira.ini").string(),
                                    QCoreApplication::applicationFilePath().toStdString());
    window.SetFileNames(
        {QString::fromStdString((folder / "a.bin").string()), QString::fromStdString((folder / "b.bin").string())});
    window.show();
    window.compareImages();
    WaitWhileBusy(window);

    QElapsedTimer sinceTick;
    qint64 longestGap = 0;
    QTimer ticks;
    QObject::connect(&ticks, &QTimer::timeout, [&] { longestGap = std::max(longestGap, sinceTick.restart()); });
    ticks.start(10);
    sinceTick.start();
    const auto start = std::chrono::steady_clock::now();
    auto* pane = window.findChild<duomira::app::PaneView*>(QStringLiteral("reportPane"));
    emit pane->saveAsRequested();
    longestGap = std::max(longestGap, sinceTick.restart());
    WaitWhileBusy(window);
    std::printf("save the list of %zu lines as text: %.2f s, %.0f MB; the GUI thread's longest stand-still %lld ms\n",
                pane->content().LineCount(), SecondsSince(start), std::filesystem::file_size(report) / 1e6,
                static_cast<long long>(longestGap));
    window.close();
  }
  std::filesystem::remove_all(folder);
  return 0;
}
