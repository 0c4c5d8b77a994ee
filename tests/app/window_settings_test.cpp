/*
 * Tests what the main window keeps in its settings file between runs, and how file names given to
 * the program replace the stored ones. Each test starts in a fresh folder through init(), may
 * write a settings file first, opens a window and changes its controls. Closing the window is what
 * writes the file, so the tests close it, read the file back, and reopen a window to check that
 * the values return. Dialogs and write errors go to FakeUiService, and the tests check what it
 * recorded.
 */
#include <QTabWidget>
#include <filesystem>

#include "platform/gbk.h"
#include "window_fixture.h"

namespace duomira::app {

// What the window keeps in its settings file from one run to the next, and the file names
// given to the program.
class WindowSettingsTest : public test::WindowFixture {
  Q_OBJECT

 private slots:
  void init() { SetUp(); }

  void settingsSurviveARestart() {
    // A format beyond the last item chooses the last.
    dir_->Write("Duomira.ini", "[Keep]\r\nA=1\r\n[Options]\r\nFormat1=99\r\nFormat2=-3\r\nFill1=zz\r\nCompare=0x1\r\n");
    // Kept outside the block because the expected file text below needs the index of the last
    // format item.
    int last = 0;
    {
      const auto window = OpenWindow();
      last = Choice(*window, "file1FormatChoice")->count() - 1;
      QCOMPARE(Choice(*window, "file1FormatChoice")->currentIndex(), last);
      // A negative format selects no item at all rather than the first, and it is written back as
      // -1.
      QCOMPARE(Choice(*window, "file2FormatChoice")->currentIndex(), -1);
      QCOMPARE(Edit(*window, "file1FillEdit")->text(), QStringLiteral("zz"));
      QCOMPARE(Edit(*window, "file2FillEdit")->text(), QStringLiteral("00"));
      // "0x1" is read as 1 and written back as "Compare=1".
      QCOMPARE(Group(*window, "compareModeGroup")->ItemIndex(), 1);
      Edit(*window, "file1NameEdit")->setText(QStringLiteral("固件.hex"));
      QVERIFY(window->close());
    }
    // The stored name 固件.hex is written in GBK, so the file is converted before it is compared.
    // The unknown [Keep] section and the keys already present keep their places and values, "zz"
    // included. Missing keys are added after them.
    QCOMPARE(QString::fromStdString(platform::GbkToUtf8(test::ReadFile(SettingsPath()))),
             QStringLiteral("[Keep]\r\nA=1\r\n[Options]\r\nFormat1=%1\r\nFormat2=-1\r\nFill1=zz\r\nCompare=1\r\n"
                            "File1=固件.hex\r\nFile2=\r\nFill2=00\r\nBase1=0\r\nBase2=0\r\nFromLowest1=0\r\nFromLowest2=0\r\n"
                            "Offset1=\r\nOffset2=\r\nCrop1=\r\nCrop2=\r\n"
                            "Left=221\r\nTop=177\r\nWidth=939\r\nHeight=559\r\nView=0\r\nLanguage=\r\nCompareOnChange="
                            "0\r\nLenientHex=0\r\nSummaryChecksum=CRC-32/ISO-HDLC\r\nSymbols1=\r\nSymbols2=\r\nIgnore=\r\n")
                 .arg(last));
    const auto reopened = OpenWindow();
    QCOMPARE(Edit(*reopened, "file1NameEdit")->text(), QStringLiteral("固件.hex"));
    QCOMPARE(Choice(*reopened, "file2FormatChoice")->currentIndex(), -1);
  }

  void theFirstCloseWritesTheDefaults() {
    {
      const auto window = OpenWindow();
      QVERIFY(window->close());
    }
    // With no settings file, the first close writes every key with its default value. All of that
    // text is ASCII, so no conversion is needed.
    QCOMPARE(QString::fromStdString(test::ReadFile(SettingsPath())),
             QStringLiteral("[Options]\r\nFile1=\r\nFile2=\r\nFormat1=0\r\nFormat2=0\r\nFill1=00\r\nFill2=00\r\nCompare=0\r\n"
                            "Base1=0\r\nBase2=0\r\nFromLowest1=0\r\nFromLowest2=0\r\n"
                            "Offset1=\r\nOffset2=\r\nCrop1=\r\nCrop2=\r\n"
                            "Left=221\r\nTop=177\r\nWidth=939\r\nHeight=559\r\nView=0\r\nLanguage=\r\nCompareOnChange="
                            "0\r\nLenientHex=0\r\nSummaryChecksum=CRC-32/ISO-HDLC\r\nSymbols1=\r\nSymbols2=\r\nIgnore=\r\n"));
  }

  void anUnwritableSettingsFileIsReportedAndTheWindowStillCloses() {
    const std::string path = dir_->Write("Duomira.ini", "[Options]\r\nFill1=AA\r\n");
    // Making the file read-only makes the write fail. The close still succeeds, the failure is
    // reported once through the service with the path, and the file stays as it was.
    std::filesystem::permissions(path, std::filesystem::perms::owner_read);
    const auto window = OpenWindow();
    window->show();
    QVERIFY(window->close());
    QCOMPARE(service_.exceptions, QStringList{QString::fromStdString("Unable to write to " + path + ".")});
    QVERIFY(!window->isVisible());
    QCOMPARE(test::ReadFile(path), std::string("[Options]\r\nFill1=AA\r\n"));
  }

  void fileNamesGivenToTheProgramTakeThePlaceOfTheStoredOnes() {
    dir_->Write("Duomira.ini", "[Options]\r\nFile1=stored1.hex\r\nFile2=stored2.bin\r\n");
    // With no names, both stored ones stay. One name replaces only file 1. With three names, only
    // the first two are used.
    const struct {
      QStringList given;
      const char* file1;
      const char* file2;
    } cases[] = {
        {{}, "stored1.hex", "stored2.bin"},
        {{"/fw/new.hex"}, "/fw/new.hex", "stored2.bin"},
        {{"a.hex", "b.bin", "c.bin"}, "a.hex", "b.bin"},
    };
    for (const auto& c : cases) {
      const auto window = OpenWindow();
      window->SetFileNames(c.given);
      QCOMPARE(Edit(*window, "file1NameEdit")->text(), QString::fromUtf8(c.file1));
      QCOMPARE(Edit(*window, "file2NameEdit")->text(), QString::fromUtf8(c.file2));
    }
  }

  // Size, place and view of the window across a restart; it gets as small as 800×500, not
  // smaller than its controls need beside a view; the dialogs start in the folder of the
  // block's file.
  void theWindowsPlaceAcrossARestartAndDialogsInTheFilesFolder() {
    {
      const auto window = OpenWindow();
      window->show();
      window->resize(1100, 700);
      Find<QTabWidget>(*window, "viewTabs")->setCurrentIndex(1);
      QVERIFY(window->close());
    }
    const std::string written = test::ReadFile(SettingsPath());
    QVERIFY(written.find("\r\nWidth=1100\r\nHeight=700\r\nView=1\r\n") != std::string::npos);
    const auto reopened = OpenWindow();
    QCOMPARE(reopened->size(), QSize(1100, 700));
    QCOMPARE(Find<QTabWidget>(*reopened, "viewTabs")->currentIndex(), 1);
    reopened->resize(800, 500);
    QCOMPARE(reopened->size(), QSize(800, 500));
    QVERIFY(reopened->minimumWidth() >= 505 + 200);

    SetFiles(*reopened, hex_, bin_);
    // Each button opens one dialog through the service. hex_ and bin_ both lie in the test folder,
    // so both dialogs start there.
    Click(*reopened, "file1OpenButton");
    Click(*reopened, "file2SaveHexButton");
    QCOMPARE(service_.dialogs.size(), 2);
    QCOMPARE(service_.dialogs[0].folder, QString::fromStdString(dir_->path().string()));
    QCOMPARE(service_.dialogs[1].folder, QString::fromStdString(dir_->path().string()));
  }
};

}  // namespace duomira::app

DUOMIRA_WINDOW_TEST_MAIN(duomira::app::WindowSettingsTest)
#include "window_settings_test.moc"
