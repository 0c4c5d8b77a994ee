#pragma once

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>
#include <string>
#include <string_view>

#include "app/app_setup.h"
#include "app/main_window.h"
#include "app/pane_view.h"
#include "app/radio_group.h"
#include "fake_ui_service.h"
#include "support/hex_records.h"
#include "support/temp_dir.h"

namespace duomira::test {

// What the window tests share: a folder of their own with the settings file and the
// worked pair, a window opened on them with the dialogs answered by FakeUiService, and the
// controls found by their names. A test class derives from it and calls SetUp() in its
// init() slot.
class WindowFixture : public QObject {
 protected:
  std::unique_ptr<TempDir> dir_;
  FakeUiService service_;
  QString hex_;  // HEX 01 02 03 at 0000 and 06 at 0005
  QString bin_;  // BIN 01 02 00 FF 00 06

  void SetUp() {
    dir_ = std::make_unique<TempDir>();
    service_ = FakeUiService();
    hex_ = QString::fromStdString(dir_->Write("v1.hex", HexText({DataRecord(0, {1, 2, 3}), DataRecord(5, {6}), kEndRecord})));
    bin_ = QString::fromStdString(dir_->Write("v2.bin", std::string("\x01\x02\x00\xFF\x00\x06", 6)));
  }

  std::string SettingsPath() const { return dir_->File("Duomira.ini"); }

  // The built window carries the interface texts in its package.
  static std::string Program() {
    return qEnvironmentVariable("DUOMIRA_EXECUTABLE_UNDER_TEST", QStringLiteral(DUOMIRA_EXECUTABLE)).toStdString();
  }

  std::unique_ptr<app::MainWindow> OpenWindow(const std::string& executable = Program()) {
    return std::make_unique<app::MainWindow>(service_, SettingsPath(), executable);
  }

  template <class T>
  static T* Find(const QWidget& window, const char* name) {
    T* widget = window.findChild<T*>(QLatin1String(name));
    if (widget == nullptr) qFatal("no control %s", name);
    return widget;
  }
  static QLineEdit* Edit(const QWidget& w, const char* name) { return Find<QLineEdit>(w, name); }
  static app::RadioGroup* Group(const QWidget& w, const char* name) { return Find<app::RadioGroup>(w, name); }
  // A block's format choice: "file1FormatChoice", "file2FormatChoice".
  static QComboBox* Choice(const QWidget& w, const char* name) { return Find<QComboBox>(w, name); }
  static app::PaneView* Pane(const QWidget& w) { return Find<app::PaneView>(w, "reportPane"); }
  // Long work runs on a worker thread: a command's click returns when its work has ended.
  static void WaitIdle(const app::MainWindow& w) { QTRY_VERIFY_WITH_TIMEOUT(!w.Busy(), 30000); }
  static void Click(const app::MainWindow& w, const char* button) {
    QTest::mouseClick(Find<QPushButton>(w, button), Qt::LeftButton);
    WaitIdle(w);
  }

  static QStringList PaneLines(const QWidget& window) {
    QStringList lines;
    const app::PaneContent& content = Pane(window)->content();
    content.ForEachLine(0, content.LineCount(), [&lines](std::string_view line) {
      lines << QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size()));
    });
    return lines;
  }

  static void SetFiles(QWidget& window, const QString& file1, const QString& file2) {
    Edit(window, "file1NameEdit")->setText(file1);
    Edit(window, "file2NameEdit")->setText(file2);
  }
};

}  // namespace duomira::test

// The main of a window test: the window follows the system's language where its settings
// choose none, and the tests read its Chinese, so the system's language is Chinese here.
#define DUOMIRA_WINDOW_TEST_MAIN(TestClass)          \
  int main(int argc, char** argv) {                  \
    qputenv("LANGUAGE", "zh_CN");                    \
    QApplication application(argc, argv);            \
    application.setAttribute(Qt::AA_Use96Dpi, true); \
    duomira::app::SetUpApplication();                \
    TestClass test;                                  \
    QTEST_SET_MAIN_SOURCE_PATH                       \
    return QTest::qExec(&test, argc, argv);          \
  }
