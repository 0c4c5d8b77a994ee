/*
 * Checks where MainWindow keeps its settings when the program's own folder cannot be written, by
 * opening and closing real windows whose dialogs go to a FakeUiService that records the exceptions
 * shown. Each test gets a fresh temporary folder as its home, with XDG_CONFIG_HOME pointed inside
 * it, so no real user's settings are read or changed.
 */
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <filesystem>
#include <memory>

#include "app/app_setup.h"
#include "app/main_window.h"
#include "app/window_settings_path.h"
#include "fake_ui_service.h"
#include "platform/folders.h"
#include "support/temp_dir.h"

namespace duomira::app {

// The window of a program installed where its user cannot write: installed_settings_test.sh
// runs this test so. Its settings go to the user's configuration folder and come back at
// the next start; where that folder cannot be written either, the window says so and
// still closes.
class InstalledSettingsTest : public QObject {
  Q_OBJECT

 private:
  test::FakeUiService service_;
  std::unique_ptr<test::TempDir> home_;

  std::unique_ptr<MainWindow> OpenWindow() {
    return std::make_unique<MainWindow>(service_, WindowSettingsPath(), QCoreApplication::applicationFilePath().toStdString());
  }
  // The first file's name field, found by its object name.
  static QLineEdit* File1(const MainWindow& window) { return window.findChild<QLineEdit*>(QStringLiteral("file1NameEdit")); }

 private slots:
  void initTestCase() {
    // If the program's folder is writable, the whole test case fails, since none of its checks
    // would then mean anything.
    SetUpApplication();
    QVERIFY2(!platform::IsWritableFolder(QCoreApplication::applicationDirPath().toStdString()),
             "meant to run from a folder its user cannot write");
  }

  void init() {
    // A fresh service, so the exceptions and messages of one test do not carry into the next.
    service_ = test::FakeUiService();
    home_ = std::make_unique<test::TempDir>();
    // The config folder does not exist yet; the first test expects the window to create it.
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(home_->File("config")));
  }

  void settingsGoToTheUsersFolderAndComeBackAtTheNextStart() {
    const std::string path = home_->File("config/duomira/Duomira.ini");
    QCOMPARE(WindowSettingsPath(), path);
    {
      const auto window = OpenWindow();
      window->show();
      // A name outside ASCII checks that the text survives the round trip through the settings
      // file.
      File1(*window)->setText(QStringLiteral("固件.hex"));
      QVERIFY(window->close());
    }
    QVERIFY(service_.exceptions.isEmpty());
    QVERIFY(std::filesystem::is_regular_file(path));
    // Nothing may be written beside the program.
    QVERIFY(!std::filesystem::exists(QCoreApplication::applicationDirPath().toStdString() + "/Duomira.ini"));
    const auto reopened = OpenWindow();
    QCOMPARE(File1(*reopened)->text(), QStringLiteral("固件.hex"));
  }

  void withoutXdgConfigHomeTheyGoUnderTheHomeFolder() {
    const QByteArray home = qgetenv("HOME");
    qunsetenv("XDG_CONFIG_HOME");
    // HOME is restored before anything is compared, so a failing comparison, which returns early,
    // cannot leave it changed.
    qputenv("HOME", QByteArray::fromStdString(home_->path().string()));
    const std::string folder = UserConfigFolder();
    const std::string path = WindowSettingsPath();
    qputenv("HOME", home);
    QCOMPARE(folder, home_->File(".config/duomira"));
    QCOMPARE(path, home_->File(".config/duomira/Duomira.ini"));
  }

  void anUnwritableUsersFolderIsReportedAndTheWindowStillCloses() {
    std::filesystem::create_directory(home_->File("config"));
    // Read and search only, so the window cannot create its duomira folder inside.
    std::filesystem::permissions(home_->File("config"), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    const auto window = OpenWindow();
    window->show();
    QVERIFY(window->close());
    // The fake service adds a full stop to each exception message, hence the one at the end.
    QCOMPARE(service_.exceptions,
             QStringList{QString::fromStdString("Unable to write to " + home_->File("config/duomira/Duomira.ini") + ".")});
    QVERIFY(!window->isVisible());
  }
};

}  // namespace duomira::app

QTEST_MAIN(duomira::app::InstalledSettingsTest)
#include "installed_settings_test.moc"
