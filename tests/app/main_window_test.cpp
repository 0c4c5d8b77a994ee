#include "app/main_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QUrl>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include "app/app_setup.h"
#include "app/caption_text.h"
#include "app/pane_view.h"
#include "app/radio_group.h"
#include "app/side_by_side_view.h"
#include "compare/image_text.h"
#include "fake_ui_service.h"
#include "image/image_checksums.h"
#include "platform/cancellation.h"
#include "platform/gbk.h"
#include "platform/platform_error.h"
#include "platform/whole_file.h"
#include "support/elf_files.h"
#include "support/hex_records.h"
#include "support/srec_records.h"
#include "support/temp_dir.h"

namespace duomira::app {

class MainWindowTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<test::TempDir> dir_;
  test::FakeUiService service_;
  QString hex_;  // HEX 01 02 03 at 0000 and 06 at 0005
  QString bin_;  // BIN 01 02 00 FF 00 06

  std::string SettingsPath() const { return dir_->File("Duomira.ini"); }

  // The built window carries the interface texts in its package.
  static std::string Program() {
    return qEnvironmentVariable("DUOMIRA_EXECUTABLE_UNDER_TEST", QStringLiteral(DUOMIRA_EXECUTABLE)).toStdString();
  }

  std::unique_ptr<MainWindow> OpenWindow(const std::string& executable = Program()) {
    return std::make_unique<MainWindow>(service_, SettingsPath(), executable);
  }

  template <class T>
  static T* Find(const MainWindow& window, const char* name) {
    T* widget = window.findChild<T*>(QLatin1String(name));
    if (widget == nullptr) qFatal("no control %s", name);
    return widget;
  }
  static QLineEdit* Edit(const MainWindow& w, const char* name) { return Find<QLineEdit>(w, name); }
  static RadioGroup* Group(const MainWindow& w, const char* name) { return Find<RadioGroup>(w, name); }
  static PaneView* Pane(const MainWindow& w) { return Find<PaneView>(w, "reportPane"); }
  // Long work runs on a worker thread: a command's click returns when its work has ended.
  static void WaitIdle(const MainWindow& w) { QTRY_VERIFY_WITH_TIMEOUT(!w.Busy(), 30000); }
  static void Click(const MainWindow& w, const char* button) {
    QTest::mouseClick(Find<QPushButton>(w, button), Qt::LeftButton);
    WaitIdle(w);
  }

  static QStringList PaneLines(const MainWindow& window) {
    QStringList lines;
    const PaneContent& content = Pane(window)->content();
    content.ForEachLine(0, content.LineCount(), [&lines](std::string_view line) {
      lines << QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size()));
    });
    return lines;
  }

  void SetFiles(MainWindow& window, const QString& file1, const QString& file2) {
    Edit(window, "file1NameEdit")->setText(file1);
    Edit(window, "file2NameEdit")->setText(file2);
  }

 private slots:
  void initTestCase() { SetUpApplication(*qApp); }

  void init() {
    dir_ = std::make_unique<test::TempDir>();
    service_ = test::FakeUiService();
    hex_ = QString::fromStdString(
        dir_->Write("v1.hex", test::HexText({test::DataRecord(0, {1, 2, 3}), test::DataRecord(5, {6}), test::kEndRecord})));
    bin_ = QString::fromStdString(dir_->Write("v2.bin", std::string("\x01\x02\x00\xFF\x00\x06", 6)));
  }

  void startsWithTheControlsOfTheTable() {
    // This test program carries no package: the captions stay empty, without a message.
    const auto window = OpenWindow(QCoreApplication::applicationFilePath().toStdString());
    QCOMPARE(window->objectName(), QStringLiteral("mainWindow"));
    QCOMPARE(window->windowTitle(), QString::fromStdString(DescrambledCaption()));
    QCOMPARE(Edit(*window, "file1FillEdit")->text(), QStringLiteral("00"));
    QCOMPARE(Group(*window, "file2FormatGroup")->ItemIndex(), 0);
    QVERIFY(Group(*window, "compareModeGroup")->title().isEmpty());
    QCOMPARE(Group(*window, "compareModeGroup")->Count(), 3);
    QVERIFY(Find<QLabel>(*window, "homepageLabel")->text().isEmpty());
    QVERIFY(window->homepageLink().isEmpty());
    QVERIFY(service_.messages.isEmpty() && service_.exceptions.isEmpty());
    QCOMPARE(Find<QLabel>(*window, "file1Title")->text(), QStringLiteral("文件1"));
    QCOMPARE(Find<QLabel>(*window, "file1Title")->font().pixelSize(), 24);
    QCOMPARE(Find<QPushButton>(*window, "compareButton")->geometry(), QRect(368, 432, 129, 49));
    QCOMPARE(Edit(*window, "file2NameEdit")->geometry(), QRect(64, 48, 361, 23));
    for (const char* button :
         {"file2OpenButton", "file2SaveBinButton", "file2SaveHexButton", "file1OpenButton", "file1SaveBinButton",
          "file1SaveHexButton", "file1SaveSrecButton", "file2SaveSrecButton", "compareButton", "helpButton"}) {
      QVERIFY(Find<QPushButton>(*window, button)->text().isEmpty());
    }
  }

  void captionsComeFromTheProgramsOwnPackage() {
    dir_->Write("Duomira.ini", "[Options]\r\nCompare=2\r\n");
    const auto window = OpenWindow();
    const struct {
      const char* control;
      const char* caption;
    } captions[] = {{"file1OpenButton", "打开"},
                    {"file2OpenButton", "打开"},
                    {"file1SaveBinButton", "另存为BIN"},
                    {"file2SaveBinButton", "另存为BIN"},
                    {"file1SaveHexButton", "另存为HEX"},
                    {"file2SaveHexButton", "另存为HEX"},
                    {"file1SaveSrecButton", "另存为SREC"},
                    {"file2SaveSrecButton", "另存为SREC"},
                    {"compareButton", "对比"},
                    {"helpButton", "帮助"}};
    for (const auto& c : captions) QCOMPARE(Find<QPushButton>(*window, c.control)->text(), QString::fromUtf8(c.caption));
    RadioGroup* modes = Group(*window, "compareModeGroup");
    QCOMPARE(modes->title(), QStringLiteral("当HEX文件和BIN文件对比时"));
    const QList<QRadioButton*> items = modes->findChildren<QRadioButton*>();
    QCOMPARE(items.size(), 3);
    QCOMPARE(items[2]->text(), QStringLiteral("HEX未用空间使用填充值再对比整个空间"));
    QCOMPARE(modes->ItemIndex(), 2);  // the restored choice survives the new texts
    QVERIFY(!Find<QLabel>(*window, "homepageLabel")->text().isEmpty());
    QCOMPARE(window->homepageLink(), QStringLiteral("https://duomira.example/"));
    QVERIFY(service_.messages.isEmpty() && service_.exceptions.isEmpty());
  }

  void anUnreadableProgramStillOpensTheWindow() {
    dir_->Write("Duomira.ini", "[Options]\r\nFill1=AB\r\n");
    const std::string missing = dir_->File("moved-away");
    const auto window = OpenWindow(missing);
    QCOMPARE(service_.exceptions, QStringList{QString::fromStdString("Cannot open file " + missing + ".")});
    // The steps before the texts took effect; the texts keep what they were.
    QCOMPARE(Edit(*window, "file1FillEdit")->text(), QStringLiteral("AB"));
    QCOMPARE(window->windowTitle(), QString::fromStdString(DescrambledCaption()));
    QCOMPARE(Group(*window, "compareModeGroup")->title(), QStringLiteral("当HEX文件和BIN文件对比时"));
  }

  void theCaptionIsNotInTheProgramInTheClear() {
    const std::string caption = DescrambledCaption();
    QVERIFY(!caption.empty());
    QVERIFY(platform::Utf8ToGbk(caption).size() <= 88);
    QFile program(QStringLiteral(DUOMIRA_EXECUTABLE));
    QVERIFY(program.open(QIODevice::ReadOnly));
    QVERIFY(!program.readAll().contains(QByteArray::fromStdString(caption)));
  }

  void compareFillsThePaneByMode_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("swapped");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("used") << 0 << false << QStringList{"地址  文件1 文件2", "0002:  03   00"};
    QTest::newRow("whole") << 1 << false
                           << QStringList{"地址  文件1 文件2", "0002:  03   00", "0003:  空   FF", "0004:  空   00"};
    QTest::newRow("filled") << 2 << false << QStringList{"地址  文件1 文件2", "0002:  03   00", "0004:  FF   00"};
    QTest::newRow("whole swapped") << 1 << true
                                   << QStringList{"地址  文件1 文件2", "0002:  00   03", "0003:  FF   空", "0004:  00   空"};
    QTest::newRow("no selection") << -1 << false << QStringList{"地址  文件1 文件2", "0002:  03   00"};
  }

  void compareFillsThePaneByMode() {
    QFETCH(int, mode);
    QFETCH(bool, swapped);
    QFETCH(QStringList, lines);
    const auto window = OpenWindow();
    SetFiles(*window, swapped ? bin_ : hex_, swapped ? hex_ : bin_);
    Edit(*window, swapped ? "file2FillEdit" : "file1FillEdit")->setText(QStringLiteral("ff"));
    Group(*window, "compareModeGroup")->SetItemIndex(mode);
    Click(*window, "compareButton");
    QCOMPARE(PaneLines(*window), lines);
    QVERIFY(service_.messages.isEmpty());
  }

  void compareAppliesThePaneRules() {
    const auto window = OpenWindow();
    Click(*window, "helpButton");
    const QStringList help = PaneLines(*window);
    // No common address: the pane keeps its text and the range lines follow.
    const QString low = QString::fromStdString(dir_->Write("low.hex", test::HexText({test::DataRecord(0, {1})})));
    const QString high = QString::fromStdString(dir_->Write("high.hex", test::HexText({test::DataRecord(0x1000, {1})})));
    SetFiles(*window, high, low);
    Click(*window, "compareButton");
    const QStringList ranges{"文件长度或地址空间不同", "文件1地址空间：1000---1000", "文件2地址空间：0000---0000"};
    QCOMPARE(PaneLines(*window), help + ranges);
    // Equal images: the pane is cleared down to one line.
    SetFiles(*window, bin_, bin_);
    Click(*window, "compareButton");
    QCOMPARE(PaneLines(*window), QStringList{"没有差异!"});
    // A second report replaces the first entirely.
    SetFiles(*window, hex_, bin_);
    Click(*window, "compareButton");
    Click(*window, "compareButton");
    QCOMPARE(PaneLines(*window), (QStringList{"地址  文件1 文件2", "0002:  03   00"}));
  }

  void aFailedLoadStopsTheCompareWithItsMessage() {
    const auto window = OpenWindow();
    Click(*window, "helpButton");
    const QStringList help = PaneLines(*window);
    SetFiles(*window, QString::fromStdString(dir_->File("missing.hex")), bin_);
    Click(*window, "compareButton");
    SetFiles(*window, hex_, bin_);
    Edit(*window, "file1FillEdit")->setText(QStringLiteral("1FF"));
    Click(*window, "compareButton");
    QCOMPARE(service_.messages, (QStringList{"文件1不存在！", "文件1填充值错误,填充值范围：00-FF"}));
    QCOMPARE(PaneLines(*window), help);
  }

  // 默认, BIN, HEX, S-Record, ELF in one row of the group's 361 pixels, none cut short, each
  // of full height so that it keeps the window's 15-pixel font.
  void theFormatGroupsShowFiveReadableItems() {
    const auto window = OpenWindow();
    window->show();
    for (const char* name : {"file1FormatGroup", "file2FormatGroup"}) {
      RadioGroup* group = Group(*window, name);
      QCOMPARE(group->width(), 361);
      QCOMPARE(group->Count(), 5);
      const QList<QRadioButton*> items = group->findChildren<QRadioButton*>();
      QStringList texts;
      for (const QRadioButton* item : items) {
        texts << item->text();
        QVERIFY2(item->width() >= item->sizeHint().width(), qPrintable(item->text()));
        QVERIFY2(item->height() >= item->sizeHint().height(), qPrintable(item->text()));
        QCOMPARE(item->fontInfo().pixelSize(), 15);
        QVERIFY2(group->contentsRect().contains(item->geometry()), qPrintable(item->text()));
        QCOMPARE(item->y(), items.first()->y());
      }
      QCOMPARE(texts, (QStringList{"默认", "BIN", "HEX", "S-Record", "ELF"}));
    }
  }

  // Format1 and Format2 of 0 to 4 choose by extension, BIN, HEX, S-record and ELF.
  void eachStoredFormatReadsItsFormat_data() {
    QTest::addColumn<int>("format");
    QTest::addColumn<QStringList>("lines");
    const QStringList same{"没有差异!"};
    QTest::newRow("by extension") << 0 << same;
    QTest::newRow("BIN") << 1 << QStringList{"地址  文件1 文件2", "0000:  53   01", "0001:  31   02", "0002:  30   03"};
    QTest::newRow("HEX") << 2 << QStringList();
    QTest::newRow("S-record") << 3 << same;
    QTest::newRow("ELF") << 4 << QStringList();
  }

  void eachStoredFormatReadsItsFormat() {
    QFETCH(int, format);
    QFETCH(QStringList, lines);
    // The S-record file holds 01 02 03 at 0, as the HEX file v1.hex does (and 06 at 5).
    const QString srec = QString::fromStdString(
        dir_->Write("v1.s19", test::HexText({test::SrecRecord(1, 0, {1, 2, 3}), test::SrecRecord(1, 5, {6})})));
    dir_->Write("Duomira.ini", "[Options]\r\nFormat1=" + std::to_string(format) + "\r\nFormat2=2\r\n");
    const auto window = OpenWindow();
    QCOMPARE(Group(*window, "file1FormatGroup")->ItemIndex(), format);
    SetFiles(*window, srec, hex_);
    Click(*window, "compareButton");
    if (lines.isEmpty()) {
      // Read as what it is not: the message and where and why.
      QCOMPARE(service_.messages, QStringList{"打开文件1出错!"});
      QVERIFY2(service_.details[0].startsWith(srec + (format == 2 ? ":1: " : ": ")), qPrintable(service_.details[0]));
    } else {
      QVERIFY(service_.messages.isEmpty());
      QCOMPARE(PaneLines(*window).mid(0, lines.size()), lines);
    }
  }

  // An ELF file and the HEX file of the same build are the same image.
  void anElfBuildEqualsItsHex() {
    test::ElfFile elf(false, false);
    const std::uint64_t code = elf.Append({1, 2, 3, 0, 0, 6});
    elf.Add(test::ElfFile::Segment{1, code, 0x20000000, 0, 6, 6});
    elf.Add(test::ElfFile::Section{".text", 1, 0x2, 0x20000000, code, 3});
    elf.Add(test::ElfFile::Section{".data", 1, 0x2, 0x20000005, code + 5, 1});
    const auto window = OpenWindow();
    SetFiles(*window, QString::fromStdString(dir_->Write("v1.axf", elf.Bytes())), hex_);
    Click(*window, "compareButton");
    QCOMPARE(PaneLines(*window), QStringList{"没有差异!"});
    QVERIFY(service_.messages.isEmpty());
  }

  void aFileThatDoesNotReadShowsWhereAndWhy() {
    const auto window = OpenWindow();
    const QString bad =
        QString::fromStdString(dir_->Write("bad.s19", test::HexText({test::SrecRecord(1, 0, {1}), "S1040000FF00"})));
    SetFiles(*window, hex_, bad);
    Click(*window, "compareButton");
    QCOMPARE(service_.messages, QStringList{"打开文件2出错!"});
    QCOMPARE(service_.details, QStringList{bad + ":2: checksum is 00, the record needs FC"});
    // The system's own other messages come without a detail.
    Edit(*window, "file1FillEdit")->setText(QStringLiteral("zz"));
    Click(*window, "compareButton");
    QCOMPARE(service_.details, (QStringList{bad + ":2: checksum is 00, the record needs FC", QString()}));
  }

  void helpTwiceGivesOneCopy() {
    const auto window = OpenWindow();
    Click(*window, "helpButton");
    Click(*window, "helpButton");
    const QStringList lines = PaneLines(*window);
    // The nine lines of the first version, their two slips mended, then what this one adds.
    QCOMPARE(lines.size(), 15);
    QCOMPARE(lines.first(), QStringLiteral("帮助:"));
    QCOMPARE(platform::Utf8ToGbk(lines.mid(0, 9).join(QLatin1Char('\n')).toStdString()).size(), 577u);
    QVERIFY(lines[2].startsWith(QStringLiteral("1.HEX文件是有格式的，")));
    QVERIFY(lines[6].startsWith(QStringLiteral("3.有些烧录器不支持某些")));
    QCOMPARE(lines[10], QStringLiteral("本版本新增："));
  }

  void saveCommands_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("expected");
    const std::string hexOut = test::HexText({test::DataRecord(0, {1, 2, 3}), test::DataRecord(5, {6}), test::kEndRecord});
    const std::string srecOut =
        test::HexText({test::SrecRecord(0, 0, {'D', 'u', 'o', 'm', 'i', 'r', 'a'}), test::SrecRecord(1, 0, {1, 2, 3}),
                       test::SrecRecord(1, 5, {6}), test::SrecRecord(5, 2, {}), test::SrecRecord(9, 0, {})});
    QTest::newRow("file 1 as BIN") << "file1SaveBinButton"
                                   << "BIN" << QString::fromLatin1("\x01\x02\x03\x00\x00\x06", 6);
    QTest::newRow("file 1 as HEX") << "file1SaveHexButton"
                                   << "HEX" << QString::fromStdString(hexOut);
    QTest::newRow("file 1 as S-record") << "file1SaveSrecButton"
                                        << "SREC" << QString::fromStdString(srecOut);
    QTest::newRow("file 2 as BIN") << "file2SaveBinButton"
                                   << "BIN" << QString::fromLatin1("\x01\x02\x03\x00\x00\x06", 6);
    QTest::newRow("file 2 as HEX") << "file2SaveHexButton"
                                   << "HEX" << QString::fromStdString(hexOut);
    QTest::newRow("file 2 as S-record") << "file2SaveSrecButton"
                                        << "SREC" << QString::fromStdString(srecOut);
  }

  void saveCommands() {
    QFETCH(QString, button);
    QFETCH(QString, suffix);
    QFETCH(QString, expected);
    const auto window = OpenWindow();
    SetFiles(*window, hex_, hex_);
    const std::string target = dir_->File("out");
    service_.answers = {QString::fromStdString(target), std::nullopt};
    Click(*window, button.toLatin1().constData());
    QCOMPARE(QString::fromLatin1(QByteArray::fromStdString(test::ReadFile(target))), expected);
    QCOMPARE(service_.dialogs.size(), 1);
    QVERIFY(service_.dialogs[0].save);
    QCOMPARE(service_.dialogs[0].defaultSuffix, suffix);
    // The dialog offers the name last chosen in it; cancelling writes nothing.
    std::filesystem::remove(target);
    Click(*window, button.toLatin1().constData());
    QCOMPARE(service_.dialogs[1].lastFileName, QString::fromStdString(target));
    QVERIFY(!std::filesystem::exists(target));
  }

  void saveWithoutALoadOpensNoDialog() {
    const auto window = OpenWindow();
    SetFiles(*window, QString::fromStdString(dir_->File("missing.hex")), hex_);
    Edit(*window, "file2FillEdit")->setText(QStringLiteral("zz"));
    for (const char* button : {"file1SaveBinButton", "file1SaveHexButton", "file1SaveSrecButton", "file2SaveBinButton",
                               "file2SaveHexButton", "file2SaveSrecButton"})
      Click(*window, button);
    QCOMPARE(service_.messages,
             (QStringList{"文件1不存在！", "文件1不存在！", "文件1不存在！", "文件2填充值错误,填充值范围：00-FF",
                          "文件2填充值错误,填充值范围：00-FF", "文件2填充值错误,填充值范围：00-FF"}));
    QVERIFY(service_.dialogs.isEmpty());
  }

  void aPlatformErrorGoesToTheExceptionBox() {
    const auto window = OpenWindow();
    SetFiles(*window, hex_, hex_);
    const QString target = QString::fromStdString(dir_->File("missing/out.bin"));
    service_.answers = {target};
    Click(*window, "file1SaveBinButton");
    QCOMPARE(service_.exceptions, QStringList{"Cannot create file " + target + "."});
    QVERIFY(window->isEnabled());
  }

  void pickFileChangesOnlyTheNameBox() {
    const auto window = OpenWindow();
    Group(*window, "file1FormatGroup")->SetItemIndex(2);
    service_.answers = {QStringLiteral("/fw/a.hex"), std::nullopt, QStringLiteral("/fw/b.bin")};
    Click(*window, "file1OpenButton");
    Click(*window, "file1OpenButton");
    Click(*window, "file2OpenButton");
    QCOMPARE(Edit(*window, "file1NameEdit")->text(), QStringLiteral("/fw/a.hex"));
    QCOMPARE(Edit(*window, "file2NameEdit")->text(), QStringLiteral("/fw/b.bin"));
    QCOMPARE(Group(*window, "file1FormatGroup")->ItemIndex(), 2);
    QCOMPARE(service_.dialogs[1].lastFileName, QStringLiteral("/fw/a.hex"));
    QVERIFY(service_.dialogs[2].lastFileName.isEmpty());
    QVERIFY(!service_.dialogs[0].save);
  }

  void openFiltersMatchAnyLetterCase() {
    const auto window = OpenWindow();
    service_.answers = {std::nullopt};
    Click(*window, "file1OpenButton");
    const QStringList filters = service_.dialogs[0].nameFilters;
    QCOMPARE(filters.size(), 5);
    QVERIFY(filters[0].startsWith(QStringLiteral("Hex Files(*.Hex) (")));
    QVERIFY(filters[2].startsWith(QStringLiteral("S-Record Files(*.s19;*.srec;*.mot) (")));
    QVERIFY(filters[3].startsWith(QStringLiteral("ELF Files(*.elf;*.axf;*.out) (")));
    for (const char* name :
         {"fw.hex", "FW.HEX", "fw.Hex", "fw.S19", "fw.s37", "fw.srec", "fw.MOT", "fw.elf", "fw.AXF", "fw.out"}) {
      std::ignore = dir_->Write(name, "");
    }
    std::ignore = dir_->Write("fw.bin", "");
    const auto matching = [this, &filters](int filter) {
      const QString patterns = filters[filter].section(QLatin1Char('('), 2).chopped(1);
      return QDir(QString::fromStdString(dir_->path().string()), patterns).entryList(QDir::Files, QDir::Name);
    };
    QCOMPARE(matching(0), (QStringList{"FW.HEX", "fw.Hex", "fw.hex", "v1.hex"}));
    QCOMPARE(matching(2), (QStringList{"fw.MOT", "fw.S19", "fw.s37", "fw.srec"}));
    QCOMPARE(matching(3), (QStringList{"fw.AXF", "fw.elf", "fw.out"}));
  }

  void theLinkOpensItsAddress() {
    const auto window = OpenWindow();
    QTest::mouseClick(Find<QLabel>(*window, "homepageLabel"), Qt::LeftButton);
    // Without a package the address is empty; the service then opens nothing.
    const auto bare = OpenWindow(QCoreApplication::applicationFilePath().toStdString());
    bare->openHomepage();
    QCOMPARE(service_.urls, (QStringList{"https://duomira.example/", QString()}));
  }

  void settingsSurviveARestart() {
    dir_->Write("Duomira.ini", "[Keep]\r\nA=1\r\n[Options]\r\nFormat1=7\r\nFormat2=-3\r\nFill1=zz\r\nCompare=0x1\r\n");
    {
      const auto window = OpenWindow();
      QCOMPARE(Group(*window, "file1FormatGroup")->ItemIndex(), 4);
      QCOMPARE(Group(*window, "file2FormatGroup")->ItemIndex(), -1);
      QCOMPARE(Edit(*window, "file1FillEdit")->text(), QStringLiteral("zz"));
      QCOMPARE(Edit(*window, "file2FillEdit")->text(), QStringLiteral("00"));
      QCOMPARE(Group(*window, "compareModeGroup")->ItemIndex(), 1);
      Edit(*window, "file1NameEdit")->setText(QStringLiteral("固件.hex"));
      QVERIFY(window->close());
    }
    QCOMPARE(QString::fromStdString(platform::GbkToUtf8(test::ReadFile(SettingsPath()))),
             QStringLiteral("[Keep]\r\nA=1\r\n[Options]\r\nFormat1=4\r\nFormat2=-1\r\nFill1=zz\r\nCompare=1\r\n"
                            "File1=固件.hex\r\nFile2=\r\nFill2=00\r\nBase1=0\r\nBase2=0\r\nFromLowest1=0\r\nFromLowest2=0\r\n"
                            "Left=221\r\nTop=177\r\nWidth=939\r\nHeight=559\r\nView=0\r\n"));
    const auto reopened = OpenWindow();
    QCOMPARE(Edit(*reopened, "file1NameEdit")->text(), QStringLiteral("固件.hex"));
    QCOMPARE(Group(*reopened, "file2FormatGroup")->ItemIndex(), -1);
  }

  void theFirstCloseWritesTheDefaults() {
    {
      const auto window = OpenWindow();
      QVERIFY(window->close());
    }
    QCOMPARE(QString::fromStdString(test::ReadFile(SettingsPath())),
             QStringLiteral("[Options]\r\nFile1=\r\nFile2=\r\nFormat1=0\r\nFormat2=0\r\nFill1=00\r\nFill2=00\r\nCompare=0\r\n"
                            "Base1=0\r\nBase2=0\r\nFromLowest1=0\r\nFromLowest2=0\r\n"
                            "Left=221\r\nTop=177\r\nWidth=939\r\nHeight=559\r\nView=0\r\n"));
  }

  // Each block's base box says where its file sits when read as BIN and where a BIN saved
  // from it starts; the box beside it starts a saved BIN at the lowest address instead.
  void baseAddressBoxes() {
    dir_->Write("Duomira.ini", "[Options]\r\nBase2=08000000\r\nFromLowest1=1\r\n");
    const QString build = QString::fromStdString(dir_->Write(
        "build.hex",
        test::HexText({test::LinearAddressRecord(0x0800), test::DataRecord(0, {1, 2, 3}), test::DataRecord(5, {6})})));
    const auto window = OpenWindow();
    QCOMPARE(Edit(*window, "file1BaseEdit")->text(), QStringLiteral("0"));
    QCOMPARE(Edit(*window, "file2BaseEdit")->text(), QStringLiteral("08000000"));
    QVERIFY(Find<QCheckBox>(*window, "file1FromLowestBox")->isChecked());
    QVERIFY(!Find<QCheckBox>(*window, "file2FromLowestBox")->isChecked());

    // The build against the device's dump read back from 0x08000000.
    SetFiles(*window, build, bin_);
    Click(*window, "compareButton");
    QCOMPARE(PaneLines(*window), (QStringList{"   地址  文件1 文件2", "8000002:  03   00"}));

    // File 1 saved as BIN from its lowest address, then from a base below it.
    const std::string target = dir_->File("out.bin");
    service_.answers = {QString::fromStdString(target), QString::fromStdString(target)};
    Click(*window, "file1SaveBinButton");
    QCOMPARE(test::ReadFile(target), std::string("\x01\x02\x03\x00\x00\x06", 6));
    Find<QCheckBox>(*window, "file1FromLowestBox")->setChecked(false);
    Edit(*window, "file1BaseEdit")->setText(QStringLiteral("0x7FFFFFE"));
    Click(*window, "file1SaveBinButton");
    QCOMPARE(test::ReadFile(target), std::string("\x00\x00\x01\x02\x03\x00\x00\x06", 8));

    // A base above the lowest address or no address at all: the message, and no dialog.
    Edit(*window, "file1BaseEdit")->setText(QStringLiteral("8000001"));
    Click(*window, "file1SaveBinButton");
    Edit(*window, "file2BaseEdit")->setText(QStringLiteral("zz"));
    Click(*window, "file2SaveHexButton");
    Click(*window, "compareButton");
    QCOMPARE(service_.messages,
             (QStringList{"文件1起始地址错误,起始地址08000001高于最低地址08000000", "文件2起始地址错误,起始地址范围：0-FFFFFFFF",
                          "文件2起始地址错误,起始地址范围：0-FFFFFFFF"}));
    QCOMPARE(service_.dialogs.size(), 2);

    QVERIFY(window->close());
    const std::string written = test::ReadFile(SettingsPath());
    for (const char* line : {"\nBase1=8000001\r", "\nBase2=zz\r", "\nFromLowest1=0\r", "\nFromLowest2=0\r"}) {
      QVERIFY2(written.find(line) != std::string::npos, line);
    }
  }

  void anUnwritableSettingsFileIsReportedAndTheWindowStillCloses() {
    const std::string path = dir_->Write("Duomira.ini", "[Options]\r\nFill1=AA\r\n");
    std::filesystem::permissions(path, std::filesystem::perms::owner_read);
    const auto window = OpenWindow();
    window->show();
    QVERIFY(window->close());
    QCOMPARE(service_.exceptions, QStringList{QString::fromStdString("Unable to write to " + path + ".")});
    QVERIFY(!window->isVisible());
    QCOMPARE(test::ReadFile(path), std::string("[Options]\r\nFill1=AA\r\n"));
  }

  void anyFailureOfACommandIsShownWithAMessage() {
    const auto window = OpenWindow();
    const struct {
      std::exception_ptr failure;
      const char* shown;
    } cases[] = {
        {std::make_exception_ptr(std::runtime_error("")), "Unexpected internal error."},
        {std::make_exception_ptr(42), "Unexpected internal error."},
        {std::make_exception_ptr(std::logic_error("bad state")), "bad state."},
    };
    for (const auto& c : cases) {
      service_.exceptions.clear();
      service_.dialogFailure = c.failure;
      Click(*window, "file1OpenButton");
      QCOMPARE(service_.exceptions, QStringList{QString::fromUtf8(c.shown)});
    }
  }

  void fileNamesGivenToTheProgramTakeThePlaceOfTheStoredOnes() {
    dir_->Write("Duomira.ini", "[Options]\r\nFile1=stored1.hex\r\nFile2=stored2.bin\r\n");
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

  void aDroppedFileNamesItsBlock() {
    const auto window = OpenWindow();
    const struct {
      const char* target;
      const char* nameBox;
    } drops[] = {{"file1NameEdit", "file1NameEdit"}, {"file2Block", "file2NameEdit"}, {"file1FillEdit", "file1NameEdit"}};
    for (const auto& drop : drops) {
      const QString file = QString::fromStdString(dir_->File(std::string(drop.target) + ".hex"));
      QMimeData data;
      data.setUrls({QUrl::fromLocalFile(file)});
      QWidget* target = window->findChild<QWidget*>(QLatin1String(drop.target));
      QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(target, &enter);
      QVERIFY(enter.isAccepted());
      QDropEvent dropEvent(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(target, &dropEvent);
      QCOMPARE(Edit(*window, drop.nameBox)->text(), file);
    }
    QCOMPARE(Edit(*window, "file1FillEdit")->text(), QStringLiteral("00"));
  }

  // The side-by-side view of the example pair in each compare mode: what the report lists
  // stands in brackets, "--" where only the other file defines the address.
  void theSideBySideRowsOfTheExamplePair() {
    const auto window = OpenWindow();
    SetFiles(*window, hex_, bin_);
    const auto row = [](const QString& file1, const QString& file2) {
      const QString blanks = QStringLiteral("   ").repeated(10);
      return QStringLiteral("00000000  ") + file1 + blanks + QStringLiteral(" | ") + file2 + blanks;
    };
    const struct {
      int mode;
      QString text;
    } cases[] = {
        {0, row(QStringLiteral("01 02 [03] -- -- 06"), QStringLiteral("01 02 [00] FF 00 06"))},
        {1, row(QStringLiteral("01 02 [03] [--] [--] 06"), QStringLiteral("01 02 [00] [FF] [00] 06"))},
        // The fill 00 stands for the HEX file's undefined bytes: only 0003 differs there.
        {2, row(QStringLiteral("01 02 [03] [--] -- 06"), QStringLiteral("01 02 [00] [FF] 00 06"))},
    };
    for (const auto& c : cases) {
      Group(*window, "compareModeGroup")->SetItemIndex(c.mode);
      Click(*window, "compareButton");
      const auto* view = Find<SideBySideView>(*window, "sideBySideView");
      QCOMPARE(view->RowCount(), 1u);
      QCOMPARE(view->RowText(0, true), c.text);
    }
  }

  // Stretches that neither image defines fold into one row; navigation steps from
  // difference to difference, stops at the first and the last, and goes to any address.
  void navigationAndFoldedRows() {
    const QString low = QString::fromStdString(dir_->Write(
        "low.hex", test::HexText({test::DataRecord(0x0000, {1, 2, 3, 4}), test::DataRecord(0x0100, {5, 6}), test::kEndRecord})));
    const QString high = QString::fromStdString(dir_->Write(
        "high.hex", test::HexText({test::DataRecord(0x0000, {1, 9, 3, 9}), test::DataRecord(0x0100, {5, 7}), test::kEndRecord})));
    const auto window = OpenWindow();
    window->show();
    SetFiles(*window, low, high);
    Click(*window, "compareButton");
    auto* view = Find<SideBySideView>(*window, "sideBySideView");
    QCOMPARE(view->RowCount(), 3u);
    QCOMPARE(view->RowText(1, false), QStringLiteral("未定义 00000010–000000FF（240 字节）"));
    QCOMPARE(Find<QLabel>(*window, "positionLabel")->text(), QStringLiteral("差异 - / 3"));

    QTest::keyClick(window.get(), Qt::Key_F3);
    QCOMPARE(Find<QTabWidget>(*window, "viewTabs")->currentIndex(), 1);
    QCOMPARE(view->MarkedAddress(), std::optional<std::uint32_t>(1));
    QCOMPARE(Find<QLabel>(*window, "positionLabel")->text(), QStringLiteral("差异 1 / 3"));
    QTest::keyClick(window.get(), Qt::Key_F3, Qt::ShiftModifier);  // before the first: stays
    QCOMPARE(view->MarkedAddress(), std::optional<std::uint32_t>(1));
    Click(*window, "nextDifferenceButton");
    Click(*window, "nextDifferenceButton");
    QCOMPARE(view->MarkedAddress(), std::optional<std::uint32_t>(0x101));
    QCOMPARE(Find<QLabel>(*window, "positionLabel")->text(), QStringLiteral("差异 3 / 3"));
    Click(*window, "nextDifferenceButton");  // beyond the last: stays
    QCOMPARE(view->MarkedAddress(), std::optional<std::uint32_t>(0x101));
    Click(*window, "previousDifferenceButton");
    QCOMPARE(view->MarkedAddress(), std::optional<std::uint32_t>(3));

    // An address inside the folded stretch shows the folded row; the next difference is 0101.
    service_.textAnswers = {QStringLiteral("0x80"), QStringLiteral("zz")};
    QTest::keyClick(window.get(), Qt::Key_G, Qt::ControlModifier);
    QCOMPARE(view->MarkedAddress(), std::optional<std::uint32_t>(0x80));
    QCOMPARE(view->TopRow(), 0u);
    QCOMPARE(Find<QLabel>(*window, "positionLabel")->text(), QStringLiteral("差异 - / 3"));
    view->NextDifference();
    QCOMPARE(view->MarkedAddress(), std::optional<std::uint32_t>(0x101));
    Click(*window, "goToAddressButton");
    QCOMPARE(service_.questions, QStringList(2, QStringLiteral("转到地址")));
    QCOMPARE(service_.messages, QStringList{"地址错误,地址范围：0-FFFFFFFF"});
  }

  // A double click or Enter on a line of the list shows that address side by side; the
  // view keeps its place across switches of the tabs.
  void aReportLineOpensTheSideBySideView() {
    const auto window = OpenWindow();
    window->show();
    SetFiles(*window, hex_, bin_);
    Group(*window, "compareModeGroup")->SetItemIndex(1);
    Click(*window, "compareButton");
    auto* tabs = Find<QTabWidget>(*window, "viewTabs");
    auto* view = Find<SideBySideView>(*window, "sideBySideView");
    QCOMPARE(tabs->currentIndex(), 0);
    emit Pane(*window)->lineActivated(2);  // "0003:  空   FF"
    QCOMPARE(tabs->currentIndex(), 1);
    QCOMPARE(view->MarkedAddress(), std::optional<std::uint32_t>(3));
    tabs->setCurrentIndex(0);
    emit Pane(*window)->lineActivated(0);  // the header names no address
    QCOMPARE(tabs->currentIndex(), 0);
    PaneView* pane = Pane(*window);
    pane->setFocus();
    QTest::mouseClick(pane->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 3 + 3 * pane->fontMetrics().lineSpacing()));
    QTest::keyClick(pane, Qt::Key_Return);
    QCOMPARE(tabs->currentIndex(), 1);
    QCOMPARE(view->MarkedAddress(), std::optional<std::uint32_t>(4));
    tabs->setCurrentIndex(0);
    tabs->setCurrentIndex(1);
    QCOMPARE(view->MarkedAddress(), std::optional<std::uint32_t>(4));
  }

  // Long work runs off the GUI thread: the conflicting commands are disabled meanwhile,
  // progress and a cancel button show after 0.3 s, and cancelling ends the work without
  // its result.
  void workOnTheWorkerThread() {
    const auto window = OpenWindow();
    window->show();
    auto* compare = Find<QPushButton>(*window, "compareButton");
    auto* progress = Find<QProgressBar>(*window, "progressBar");
    auto* cancel = Find<QPushButton>(*window, "cancelButton");
    std::atomic<bool> stopped{false};
    bool done = false;
    window->RunInBackground(
        [&stopped] {
          try {
            for (;;) {
              platform::ThrowIfCancelled();
              std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
          } catch (const platform::Cancelled&) {
            stopped = true;
            throw;
          }
        },
        [&done] { done = true; });
    QVERIFY(window->Busy());
    QVERIFY(!compare->isEnabled());
    QVERIFY(!Find<QPushButton>(*window, "file2SaveHexButton")->isEnabled());
    QVERIFY(!progress->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(progress->isVisible() && cancel->isVisible(), 5000);
    QTest::mouseClick(cancel, Qt::LeftButton);
    WaitIdle(*window);
    QVERIFY(stopped);
    QVERIFY(!done);
    QVERIFY(compare->isEnabled());
    QVERIFY(!progress->isVisible());
    QVERIFY(service_.exceptions.isEmpty());

    // A comparison cancelled at once leaves the pane as it was.
    Click(*window, "helpButton");
    const QStringList help = PaneLines(*window);
    SetFiles(*window, hex_, bin_);
    QTest::mouseClick(compare, Qt::LeftButton);
    QTest::mouseClick(cancel, Qt::LeftButton);
    WaitIdle(*window);
    QCOMPARE(PaneLines(*window), help);
    QVERIFY(service_.messages.isEmpty());

    // Quick work shows no progress and hands on its result; failing work its message.
    window->RunInBackground([] {}, [&done] { done = true; });
    WaitIdle(*window);
    QVERIFY(done);
    window->RunInBackground([] { throw platform::PlatformError("Stream read error"); }, [] {});
    WaitIdle(*window);
    QCOMPARE(service_.exceptions, QStringList{"Stream read error."});
  }

  // Enter in a file block's text boxes compares; two files dropped anywhere name both blocks.
  void enterComparesAndTwoDroppedFilesNameBothBlocks() {
    const auto window = OpenWindow();
    window->show();
    SetFiles(*window, hex_, bin_);
    for (const char* box : {"file1NameEdit", "file2FillEdit", "file1BaseEdit"}) {
      Click(*window, "helpButton");
      QTest::keyClick(Edit(*window, box), Qt::Key_Return);
      WaitIdle(*window);
      QCOMPARE(PaneLines(*window), (QStringList{"地址  文件1 文件2", "0002:  03   00"}));
    }
    for (const char* target : {"mainWindow", "file1Block", "file2NameEdit"}) {
      SetFiles(*window, QString(), QString());
      QMimeData data;
      data.setUrls({QUrl::fromLocalFile(hex_), QUrl::fromLocalFile(bin_)});
      QWidget* widget =
          window->objectName() == QLatin1String(target) ? window.get() : window->findChild<QWidget*>(QLatin1String(target));
      QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(widget, &enter);
      QVERIFY(enter.isAccepted());
      QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(widget, &drop);
      QCOMPARE(Edit(*window, "file1NameEdit")->text(), hex_);
      QCOMPARE(Edit(*window, "file2NameEdit")->text(), bin_);
    }
  }

  // Size, place and view of the window across a restart; it never gets smaller than its
  // controls need; the dialogs start in the folder of the block's file.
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
    QVERIFY(reopened->height() >= 559);
    QVERIFY(reopened->minimumWidth() >= 505 + 200);

    SetFiles(*reopened, hex_, bin_);
    Click(*reopened, "file1OpenButton");
    Click(*reopened, "file2SaveHexButton");
    QCOMPARE(service_.dialogs.size(), 2);
    QCOMPARE(service_.dialogs[0].folder, QString::fromStdString(dir_->path().string()));
    QCOMPARE(service_.dialogs[1].folder, QString::fromStdString(dir_->path().string()));
  }

  void thePaneCopiesSelectedLines() {
    const auto window = OpenWindow();
    window->show();
    SetFiles(*window, hex_, bin_);
    Group(*window, "compareModeGroup")->SetItemIndex(1);
    Click(*window, "compareButton");
    PaneView* pane = Pane(*window);
    pane->setFocus();
    QTest::keyClick(pane, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(pane, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), PaneLines(*window).join(QLatin1Char('\n')));
    // A click selects one line, Shift+Down extends the selection.
    QTest::mouseClick(pane->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 3 + pane->fontMetrics().lineSpacing()));
    QTest::keyClick(pane, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(pane, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("0002:  03   00\n0003:  空   FF"));
  }

  // Under the pane, a line of totals and CRCs; it clears when a new comparison starts.
  // The pane exports the report as CSV and JSON.
  void theSummaryLineAndTheExports() {
    const auto window = OpenWindow();
    auto* summary = Find<QLabel>(*window, "summaryLine");
    QVERIFY(summary->text().isEmpty());
    SetFiles(*window, hex_, bin_);
    Group(*window, "compareModeGroup")->SetItemIndex(1);
    Click(*window, "compareButton");
    const QString crc2 = QString::fromStdString(
        compare::Crc32Text(image::ImageCrc32(image::FirmwareImage::FromBin(platform::MapWholeFile(bin_.toStdString()), 0))));
    QVERIFY2(summary->text().startsWith(QStringLiteral("差异 3 字节 / 1 段 · 文件1 CRC32 ")), qPrintable(summary->text()));
    QVERIFY(summary->text().endsWith(QStringLiteral(" · 文件2 CRC32 ") + crc2));

    const std::string csv = dir_->File("report.csv");
    const std::string json = dir_->File("report.json");
    service_.answers = {QString::fromStdString(csv), QString::fromStdString(json)};
    emit Pane(*window)->exportCsvRequested();
    WaitIdle(*window);
    emit Pane(*window)->exportJsonRequested();
    WaitIdle(*window);
    QCOMPARE(
        test::ReadFile(csv),
        std::string(
            "address,file1,file2,kind\r\n0x00000002,03,00,both\r\n0x00000003,,FF,file2-only\r\n0x00000004,,00,file2-only\r\n"));
    QCOMPARE(service_.dialogs[0].defaultSuffix, QStringLiteral("csv"));
    QCOMPARE(service_.dialogs[1].defaultSuffix, QStringLiteral("json"));
    const std::string exported = test::ReadFile(json);
    QVERIFY(exported.find("\"mode\": \"whole\"") != std::string::npos);
    QVERIFY(exported.find("[\"0x00000003\",null,\"FF\",\"file2-only\"]") != std::string::npos);

    // A comparison that fails to load clears the line and keeps the pane; help leaves
    // nothing to export.
    Edit(*window, "file1FillEdit")->setText(QStringLiteral("zz"));
    Click(*window, "compareButton");
    QVERIFY(summary->text().isEmpty());
    Click(*window, "helpButton");
    emit Pane(*window)->exportCsvRequested();
    QCOMPARE(service_.dialogs.size(), 2);
  }

  void thePaneSavesAsUtf8Text() {
    const auto window = OpenWindow();
    SetFiles(*window, hex_, bin_);
    Click(*window, "compareButton");
    const std::string target = dir_->File("report.txt");
    service_.answers = {QString::fromStdString(target)};
    emit Pane(*window)->saveAsRequested();
    QCOMPARE(test::ReadFile(target), std::string("地址  文件1 文件2\r\n0002:  03   00\r\n"));
  }
};

}  // namespace duomira::app

QTEST_MAIN(duomira::app::MainWindowTest)
#include "main_window_test.moc"
