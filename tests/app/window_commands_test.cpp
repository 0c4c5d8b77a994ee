/*
 * Drives the main window through the test fixture and checks what each command leaves behind: the
 * captions and layout of its controls, the lines in the result pane and the notice area, the saved
 * files, and the settings written when the window closes. Some slots first write a settings file
 * with CRLF line ends. Each slot then opens a window and reaches its controls by object name. The
 * test service records every message with its detail, every exception text, every file dialog with
 * its options, and every opened url. The service also answers the dialogs from a queue that a test
 * fills beforehand. The slots ending in _data feed rows to the slot of the same name.
 */
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QMimeData>
#include <QProgressBar>
#include <QRadioButton>
#include <QUrl>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include "app/caption_text.h"
#include "app/notice_area.h"
#include "image/format_table.h"
#include "platform/cancellation.h"
#include "platform/gbk.h"
#include "platform/platform_error.h"
#include "support/elf_files.h"
#include "support/srec_records.h"
#include "window_fixture.h"

namespace duomira::app {

// The window's commands: its controls and their captions, Compare, Help, the saves, the
// pickers, drops, the link, and long work beside the window.
class WindowCommandsTest : public test::WindowFixture {
  Q_OBJECT

 private slots:
  // Qt Test calls init before every test function, so each slot starts from what SetUp prepares
  // rather than from what the previous slot left behind.
  void init() { SetUp(); }

  void startsWithTheControlsOfTheTable() {
    // This test program carries no package: the captions stay empty, without a message.
    const auto window = OpenWindow(QCoreApplication::applicationFilePath().toStdString());
    // The window is reached by this object name, and other slots use it when they need the window
    // itself as a drop target.
    QCOMPARE(window->objectName(), QStringLiteral("mainWindow"));
    QCOMPARE(window->windowTitle(), QString::fromStdString(DescrambledCaption()));
    // With no settings file, the fill box starts at the default fill value of 00.
    QCOMPARE(Edit(*window, "file1FillEdit")->text(), QStringLiteral("00"));
    QCOMPARE(Choice(*window, "file2FormatChoice")->currentIndex(), 0);
    QVERIFY(Group(*window, "compareModeGroup")->title().isEmpty());
    // All three compare modes exist even without captions, so the mode restored from the settings
    // can still be selected before any text arrives.
    QCOMPARE(Group(*window, "compareModeGroup")->Count(), 3);
    QVERIFY(Find<QLabel>(*window, "homepageLabel")->text().isEmpty());
    QVERIFY(window->homepageLink().isEmpty());
    QVERIFY(service_.messages.isEmpty() && service_.exceptions.isEmpty());
    QCOMPARE(Find<QLabel>(*window, "file1Title")->text(), QStringLiteral("文件1"));
    // The font size, the button size and the column width are fixed pixel values, so a layout
    // change that alters them fails here.
    QCOMPARE(Find<QLabel>(*window, "file1Title")->font().pixelSize(), 24);
    QCOMPARE(Find<QPushButton>(*window, "compareButton")->size(), QSize(129, 49));
    QCOMPARE(Find<QWidget>(*window, "controlColumn")->width(), 505);
    // The file 1 block above the file 2 block, the compare mode and Compare below both.
    const auto top = [&window](const char* name) { return Find<QWidget>(*window, name)->mapTo(window.get(), QPoint()).y(); };
    QVERIFY(top("file1NameEdit") < top("file2NameEdit"));
    QVERIFY(top("file2SaveBinButton") < top("compareModeGroup"));
    QVERIFY(top("file2SaveBinButton") < top("compareButton"));
    // Without a package, every push button, Help included, stays blank rather than falling back to
    // some other caption.
    for (const char* button :
         {"file2OpenButton", "file2SaveBinButton", "file2SaveHexButton", "file1OpenButton", "file1SaveBinButton",
          "file1SaveHexButton", "file1SaveSrecButton", "file2SaveSrecButton", "compareButton", "helpButton"}) {
      QVERIFY(Find<QPushButton>(*window, button)->text().isEmpty());
    }
  }

  void captionsComeFromTheProgramsOwnPackage() {
    // Compare=2 selects the third compare mode before the captions are applied, and the captions
    // must not reset that choice.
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
    // The group's radio buttons are found as children, so the third item is the one whose text is
    // checked against the fill-and-compare caption.
    RadioGroup* modes = Group(*window, "compareModeGroup");
    QCOMPARE(modes->title(), QStringLiteral("当HEX文件和BIN文件对比时"));
    const QList<QRadioButton*> items = modes->findChildren<QRadioButton*>();
    QCOMPARE(items.size(), 3);
    QCOMPARE(items[2]->text(), QStringLiteral("HEX未用空间使用填充值再对比整个空间"));
    QCOMPARE(modes->ItemIndex(), 2);  // the restored choice survives the new texts
    QVERIFY(!Find<QLabel>(*window, "homepageLabel")->text().isEmpty());
    QCOMPARE(window->homepageLink(), QStringLiteral("https://duomira.example/"));
    // Loading the package must not raise a message box or an exception, even though it replaces
    // every caption.
    QVERIFY(service_.messages.isEmpty() && service_.exceptions.isEmpty());
  }

  void anUnreadableProgramStillOpensTheWindow() {
    // Fill1=AB is read from the settings before the program file is opened, so it survives the
    // failure that follows.
    dir_->Write("Duomira.ini", "[Options]\r\nFill1=AB\r\n");
    const std::string missing = dir_->File("moved-away");
    const auto window = OpenWindow(missing);
    // The failure to open the program goes to the exception box, with the path and a trailing
    // period, and the window is still returned.
    QCOMPARE(service_.exceptions, QStringList{QString::fromStdString("Cannot open file " + missing + ".")});
    // The steps before the texts took effect; the texts keep what they were.
    QCOMPARE(Edit(*window, "file1FillEdit")->text(), QStringLiteral("AB"));
    // Even after the failure, the title still holds the descrambled caption and the mode group
    // keeps its Chinese title.
    QCOMPARE(window->windowTitle(), QString::fromStdString(DescrambledCaption()));
    QCOMPARE(Group(*window, "compareModeGroup")->title(), QStringLiteral("当HEX文件和BIN文件对比时"));
  }

  // This check scans the built executable and requires that neither language's descrambled caption
  // appears there byte for byte. Each caption must also be non-empty, and its GBK form may hold at
  // most 88 bytes.
  void theCaptionIsNotInTheProgramInTheClear() {
    QFile program(QStringLiteral(DUOMIRA_EXECUTABLE));
    QVERIFY(program.open(QIODevice::ReadOnly));
    const QByteArray bytes = program.readAll();
    for (const texts::Language language : {texts::Language::kChinese, texts::Language::kEnglish}) {
      const std::string caption = DescrambledCaption(language);
      QVERIFY(!caption.empty());
      QVERIFY(platform::Utf8ToGbk(caption).size() <= 88);
      QVERIFY(!bytes.contains(QByteArray::fromStdString(caption)));
    }
  }

  void aFailedLoadStopsTheCompareWithItsMessage() {
    const auto window = OpenWindow();
    // Help fills the pane first, so that the final comparison can prove the failed compares never
    // touched the pane.
    Click(*window, "helpButton");
    const QStringList help = PaneLines(*window);
    // A missing file 1 stops the compare with the message for a missing file 1. The later fill of
    // 1FF has three digits and lies outside 00-FF, so it raises the fill range message instead.
    SetFiles(*window, QString::fromStdString(dir_->File("missing.hex")), bin_);
    Click(*window, "compareButton");
    SetFiles(*window, hex_, bin_);
    Edit(*window, "file1FillEdit")->setText(QStringLiteral("1FF"));
    Click(*window, "compareButton");
    QCOMPARE(service_.messages, (QStringList{"文件1不存在！", "文件1填充值错误,填充值范围：00-FF"}));
    // Neither failure replaced the help text, so the pane is written only when a comparison
    // succeeds.
    QCOMPARE(PaneLines(*window), help);
  }

  // A load in doubt goes on and says so under the views, without a message box; the next
  // comparison without doubts clears the note.
  void theWarningsOfALoadShowUnderTheViews() {
    const auto window = OpenWindow();
    // The file holds a single data record and no end record, which the reader treats as a warning
    // and not as an error.
    const QString cutShort = QString::fromStdString(dir_->Write("cut.hex", test::HexText({test::DataRecord(0, {1, 2, 3})})));
    SetFiles(*window, cutShort, bin_);
    Click(*window, "compareButton");
    QVERIFY(service_.messages.isEmpty());
    // The comparison still ran and filled the pane, while the doubt went only to the notice area,
    // as this exact path-prefixed line.
    QVERIFY(!PaneLines(*window).isEmpty());
    const NoticeArea* notices = Find<NoticeArea>(*window, "noticeArea");
    QCOMPARE(notices->Lines(), QStringList{cutShort + ": no end record; the file may be cut short"});
    SetFiles(*window, hex_, bin_);
    Click(*window, "compareButton");
    // The notice area is cleared by the next clean comparison, not merely added to.
    QVERIFY(notices->Lines().isEmpty());
  }

  // Unticked, a HEX file with lower-case digits and a blank line fails as the HEX rules
  // say; ticked, it is compared with a note that counts what was forgiven. The choice is
  // kept from one run to the next.
  void readingHexLenientlyIsAWindowSetting() {
    // Two lines carry lower-case hex digits, the data record with f7 and the end record with ff,
    // and one line is blank. The lenient note counts exactly these.
    const QString lower =
        QString::fromStdString(dir_->Write("lower.hex", test::HexText({":03000000010203f7", "", ":00000001ff"})));
    {
      const auto window = OpenWindow();
      QCheckBox* lenient = Find<QCheckBox>(*window, "lenientHexBox");
      QVERIFY(!lenient->isChecked());
      SetFiles(*window, lower, hex_);
      Click(*window, "compareButton");
      QCOMPARE(service_.messages, QStringList{"打开文件1出错!"});
      QVERIFY2(service_.details[0].startsWith(lower + ":1: "), qPrintable(service_.details[0]));
      lenient->setChecked(true);
      Click(*window, "compareButton");
      // The message count stays at 1, so the lenient compare added no message box.
      QCOMPARE(service_.messages.size(), 1);
      QCOMPARE(Find<NoticeArea>(*window, "noticeArea")->Lines(),
               QStringList{lower + ": read leniently, forgiving what the Intel HEX rules do not allow: 2 lines with "
                                   "lower-case digits, 1 blank line"});
      // Closing the window writes the settings; the block scope then destroys this window before
      // the file is read.
      QVERIFY(window->close());
    }
    // The tick is stored as LenientHex=1 between CRLF line ends, and a new window restores it
    // ticked.
    QVERIFY(test::ReadFile(SettingsPath()).find("\r\nLenientHex=1\r\n") != std::string::npos);
    QVERIFY(Find<QCheckBox>(*OpenWindow(), "lenientHexBox")->isChecked());
  }

  // 默认, then every format of the format table that is read: a format added to the table
  // is offered, one that is only written (C array, hex dump) is not.
  void theFormatChoiceOffersTheFormatTable() {
    const auto window = OpenWindow();
    QStringList expected{QStringLiteral("默认")};
    // Only entries that can be read are offered, in table order, after the default item. Formats
    // that can only be written are left out.
    for (const image::FormatEntry& entry : image::Formats()) {
      if (entry.readable()) expected << QString::fromUtf8(entry.caption.data(), static_cast<qsizetype>(entry.caption.size()));
    }
    // The literal list pins the current readable entries, so adding or reordering a table entry
    // also changes what this test expects.
    QCOMPARE(expected, (QStringList{"默认", "BIN", "HEX", "S-Record", "ELF", "UF2", "DfuSe", "TI-TXT", "Verilog"}));
    for (const char* name : {"file1FormatChoice", "file2FormatChoice"}) {
      QComboBox* choice = Choice(*window, name);
      QStringList items;
      // Both combo boxes are checked item for item against the same list, so the index stored for
      // a format means the same thing in either block.
      for (int i = 0; i < choice->count(); ++i) items << choice->itemText(i);
      QCOMPARE(items, expected);
    }
  }

  // Format1 and Format2 of 0 to 4 choose by extension, BIN, HEX, S-record and ELF.
  void eachStoredFormatReadsItsFormat_data() {
    QTest::addColumn<int>("format");
    QTest::addColumn<QStringList>("lines");
    const QStringList same{"没有差异!"};
    // With index 0 the .s19 extension selects the S-record reader, so the image equals v1.hex.
    QTest::newRow("by extension") << 0 << same;
    // Read as BIN, the file gives the raw bytes of its own text. The record begins with the
    // characters S, 1 and 0, which are 53, 31 and 30, against 01 02 03.
    QTest::newRow("BIN") << 1 << QStringList{"地址  文件1 文件2", "0000:  53   01", "0001:  31   02", "0002:  30   03"};
    // An empty list marks the rows that must fail, because the S-record text cannot be read as HEX
    // or as ELF.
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
    // Format2=2 forces file 2 to be read as HEX, so only the stored Format1 varies from row to
    // row.
    dir_->Write("Duomira.ini", "[Options]\r\nFormat1=" + std::to_string(format) + "\r\nFormat2=2\r\n");
    const auto window = OpenWindow();
    QCOMPARE(Choice(*window, "file1FormatChoice")->currentIndex(), format);
    SetFiles(*window, srec, hex_);
    Click(*window, "compareButton");
    if (lines.isEmpty()) {
      // Read as what it is not: the message and where and why.
      QCOMPARE(service_.messages, QStringList{"打开文件1出错!"});
      QVERIFY2(service_.details[0].startsWith(srec + (format == 2 ? ":1: " : ": ")), qPrintable(service_.details[0]));
    } else {
      QVERIFY(service_.messages.isEmpty());
      // Only the leading lines are compared, so the BIN row checks the header and the first three
      // differences.
      QCOMPARE(PaneLines(*window).mid(0, lines.size()), lines);
    }
  }

  // An ELF file and the HEX file of the same build are the same image.
  void anElfBuildEqualsItsHex() {
    test::ElfFile elf(false, false);
    // Append returns the offset of the six bytes in the file, and the segment and both sections
    // point at that offset.
    const std::uint64_t code = elf.Append({1, 2, 3, 0, 0, 6});
    elf.Add(test::ElfFile::Segment{1, code, 0x20000000, 0, 6, 6});
    // The sections cover bytes 0-2 and byte 5 but not the two zero bytes between them, which
    // matches v1.hex with its gap at 3 and 4.
    elf.Add(test::ElfFile::Section{".text", 1, 0x2, 0x20000000, code, 3});
    elf.Add(test::ElfFile::Section{".data", 1, 0x2, 0x20000005, code + 5, 1});
    const auto window = OpenWindow();
    SetFiles(*window, QString::fromStdString(dir_->Write("v1.axf", elf.Bytes())), hex_);
    Click(*window, "compareButton");
    // The comparison reports no difference, so the ELF image holds the same bytes at the same
    // addresses as v1.hex.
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
    // The detail is the path, the line number 2 and the checksum reason, and it is kept apart from
    // the short message.
    QCOMPARE(service_.details, QStringList{bad + ":2: checksum is 00, the record needs FC"});
    // The system's own other messages come without a detail.
    Edit(*window, "file1FillEdit")->setText(QStringLiteral("zz"));
    Click(*window, "compareButton");
    // Details run parallel to messages: the fill error adds an empty detail, so both lists stay
    // the same length.
    QCOMPARE(service_.details, (QStringList{bad + ":2: checksum is 00, the record needs FC", QString()}));
  }

  void helpTwiceGivesOneCopy() {
    const auto window = OpenWindow();
    Click(*window, "helpButton");
    Click(*window, "helpButton");
    // Clicking Help twice still yields 19 lines, so Help replaces the pane rather than appending
    // another copy.
    const QStringList lines = PaneLines(*window);
    // The nine lines of the first version, their two slips mended, then what this one adds.
    QCOMPARE(lines.size(), 19);
    QCOMPARE(lines.first(), QStringLiteral("帮助:"));
    // The GBK byte count of the first nine lines joined by newlines is fixed at 577, which pins
    // their exact text.
    QCOMPARE(platform::Utf8ToGbk(lines.mid(0, 9).join(QLatin1Char('\n')).toStdString()).size(), 577u);
    QVERIFY(lines[2].startsWith(QStringLiteral("1.HEX文件是有格式的，")));
    QVERIFY(lines[6].startsWith(QStringLiteral("3.有些烧录器不支持某些")));
    QCOMPARE(lines[10], QStringLiteral("本版本新增："));
  }

  void saveCommands_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("expected");
    // hex_ holds 01 02 03 at 0 and 06 at 5, so each saved form has to keep that gap.
    const std::string hexOut = test::HexText({test::DataRecord(0, {1, 2, 3}), test::DataRecord(5, {6}), test::kEndRecord});
    // The S-record output is a header record carrying the letters of the program name, the two
    // data records, an S5 count of 2 data records, and an S9 start of 0.
    const std::string srecOut =
        test::HexText({test::SrecRecord(0, 0, {'D', 'u', 'o', 'm', 'i', 'r', 'a'}), test::SrecRecord(1, 0, {1, 2, 3}),
                       test::SrecRecord(1, 5, {6}), test::SrecRecord(5, 2, {}), test::SrecRecord(9, 0, {})});
    // As BIN, the gap at 3 and 4 is filled with the default fill 00, which makes six bytes in all.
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
    // The first dialog is answered with the target. The second answer, nullopt, plays a cancel for
    // the second click.
    service_.answers = {QString::fromStdString(target), std::nullopt};
    Click(*window, button.toLatin1().constData());
    // The file is read back as Latin-1 so that BIN bytes and text outputs compare the same way.
    QCOMPARE(QString::fromLatin1(QByteArray::fromStdString(test::ReadFile(target))), expected);
    QCOMPARE(service_.dialogs.size(), 1);
    QVERIFY(service_.dialogs[0].save);
    // Each save button asks for its own default suffix, BIN, HEX or SREC.
    QCOMPARE(service_.dialogs[0].defaultSuffix, suffix);
    // The dialog offers the name last chosen in it; cancelling writes nothing.
    std::filesystem::remove(target);
    Click(*window, button.toLatin1().constData());
    // The remembered name is the target chosen before, even though that file has just been
    // deleted.
    QCOMPARE(service_.dialogs[1].lastFileName, QString::fromStdString(target));
    QVERIFY(!std::filesystem::exists(target));
  }

  void saveWithoutALoadOpensNoDialog() {
    const auto window = OpenWindow();
    // Each save first loads its block, so a bad block stops the save before any dialog opens.
    SetFiles(*window, QString::fromStdString(dir_->File("missing.hex")), hex_);
    Edit(*window, "file2FillEdit")->setText(QStringLiteral("zz"));
    for (const char* button : {"file1SaveBinButton", "file1SaveHexButton", "file1SaveSrecButton", "file2SaveBinButton",
                               "file2SaveHexButton", "file2SaveSrecButton"})
      Click(*window, button);
    // File 1 is missing, which gives three missing-file messages. File 2's fill of zz gives three
    // fill-range messages. The order follows the clicks.
    QCOMPARE(service_.messages,
             (QStringList{"文件1不存在！", "文件1不存在！", "文件1不存在！", "文件2填充值错误,填充值范围：00-FF",
                          "文件2填充值错误,填充值范围：00-FF", "文件2填充值错误,填充值范围：00-FF"}));
    QVERIFY(service_.dialogs.isEmpty());
  }

  void aPlatformErrorGoesToTheExceptionBox() {
    const auto window = OpenWindow();
    SetFiles(*window, hex_, hex_);
    // The directory missing does not exist, so creating the file fails at the platform level
    // rather than in the window's own checks.
    const QString target = QString::fromStdString(dir_->File("missing/out.bin"));
    service_.answers = {target};
    Click(*window, "file1SaveBinButton");
    // The platform error reaches the exception box as its text plus a period, and the window is
    // left enabled.
    QCOMPARE(service_.exceptions, QStringList{"Cannot create file " + target + "."});
    QVERIFY(window->isEnabled());
  }

  void pickFileChangesOnlyTheNameBox() {
    const auto window = OpenWindow();
    Choice(*window, "file1FormatChoice")->setCurrentIndex(2);
    // The three answers are taken in order: a pick for file 1, a cancel for file 1, and a pick for
    // file 2.
    service_.answers = {QStringLiteral("/fw/a.hex"), std::nullopt, QStringLiteral("/fw/b.bin")};
    Click(*window, "file1OpenButton");
    Click(*window, "file1OpenButton");
    Click(*window, "file2OpenButton");
    // The cancelled second pick leaves the first name in place.
    QCOMPARE(Edit(*window, "file1NameEdit")->text(), QStringLiteral("/fw/a.hex"));
    QCOMPARE(Edit(*window, "file2NameEdit")->text(), QStringLiteral("/fw/b.bin"));
    // Picking a .hex name does not move the format choice, which stays at index 2.
    QCOMPARE(Choice(*window, "file1FormatChoice")->currentIndex(), 2);
    QCOMPARE(service_.dialogs[1].lastFileName, QStringLiteral("/fw/a.hex"));
    // Each block remembers its own last name, so file 2's first dialog starts empty.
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
      // section with index 2 takes the text after the second opening bracket, and chopped(1) drops
      // the closing one. For example, "Hex Files(*.Hex) (…)" yields only the pattern list in the
      // outer brackets.
      const QString patterns = filters[filter].section(QLatin1Char('('), 2).chopped(1);
      return QDir(QString::fromStdString(dir_->path().string()), patterns).entryList(QDir::Files, QDir::Name);
    };
    // v1.hex, written by the fixture, matches too, while fw.bin matches none of the filters
    // checked.
    QCOMPARE(matching(0), (QStringList{"FW.HEX", "fw.Hex", "fw.hex", "v1.hex"}));
    // fw.s37 matches although the caption names only three extensions, so the bracketed pattern
    // list, not the caption, decides the match.
    QCOMPARE(matching(2), (QStringList{"fw.MOT", "fw.S19", "fw.s37", "fw.srec"}));
    QCOMPARE(matching(3), (QStringList{"fw.AXF", "fw.elf", "fw.out"}));
  }

  void theLinkOpensItsAddress() {
    const auto window = OpenWindow();
    // A click on the label opens the package's address through the service.
    QTest::mouseClick(Find<QLabel>(*window, "homepageLabel"), Qt::LeftButton);
    // Without a package the address is empty; the service then opens nothing.
    const auto bare = OpenWindow(QCoreApplication::applicationFilePath().toStdString());
    bare->openHomepage();
    // The service records both calls in order, the second as an empty string from the window
    // without a package.
    QCOMPARE(service_.urls, (QStringList{"https://duomira.example/", QString()}));
  }

  // Each block's base box says where its file sits when read as BIN and where a BIN saved
  // from it starts; the box beside it starts a saved BIN at the lowest address instead.
  void baseAddressBoxes() {
    // Base2 places the BIN dump at 0x08000000, and FromLowest1 makes file 1's BIN saves start at
    // its lowest address.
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
    // With the dump based at 08000000, its byte at offset 2 lands at 08000002, where it holds 00
    // against the build's 03. The header is padded because the addresses take seven digits.
    QCOMPARE(PaneLines(*window), (QStringList{"   地址  文件1 文件2", "8000002:  03   00"}));

    // File 1 saved as BIN from its lowest address, then from a base below it.
    const std::string target = dir_->File("out.bin");
    service_.answers = {QString::fromStdString(target), QString::fromStdString(target)};
    Click(*window, "file1SaveBinButton");
    // From the lowest address, the saved BIN starts at 08000000: 01 02 03, then 00 00 for the gap,
    // then 06.
    QCOMPARE(test::ReadFile(target), std::string("\x01\x02\x03\x00\x00\x06", 6));
    Find<QCheckBox>(*window, "file1FromLowestBox")->setChecked(false);
    Edit(*window, "file1BaseEdit")->setText(QStringLiteral("0x7FFFFFE"));
    Click(*window, "file1SaveBinButton");
    // A base of 0x7FFFFFE lies two bytes below 08000000, so two fill bytes 00 come first and the
    // file grows to 8 bytes.
    QCOMPARE(test::ReadFile(target), std::string("\x00\x00\x01\x02\x03\x00\x00\x06", 8));

    // A base above the lowest address or no address at all: the message, and no dialog.
    Edit(*window, "file1BaseEdit")->setText(QStringLiteral("8000001"));
    Click(*window, "file1SaveBinButton");
    Edit(*window, "file2BaseEdit")->setText(QStringLiteral("zz"));
    Click(*window, "file2SaveHexButton");
    Click(*window, "compareButton");
    // Base 8000001 is one above the lowest address 08000000. The text zz is no address at all, so
    // both the HEX save and the compare of file 2 report it.
    QCOMPARE(service_.messages,
             (QStringList{"文件1起始地址错误,起始地址08000001高于最低地址08000000", "文件2起始地址错误,起始地址范围：0-FFFFFFFF",
                          "文件2起始地址错误,起始地址范围：0-FFFFFFFF"}));
    // Only the two successful BIN saves opened a dialog; all three failures stopped before any
    // dialog.
    QCOMPARE(service_.dialogs.size(), 2);

    QVERIFY(window->close());
    const std::string written = test::ReadFile(SettingsPath());
    // The boxes are stored as typed, zz included, and the unticked box is stored as 0.
    for (const char* line : {"\nBase1=8000001\r", "\nBase2=zz\r", "\nFromLowest1=0\r", "\nFromLowest2=0\r"}) {
      QVERIFY2(written.find(line) != std::string::npos, line);
    }
  }

  // Each block's offset moves its image and its crop keeps only some of its addresses
  // (before the offset), for the comparison and for a save alike; both are remembered.
  void offsetAndCropOfABlock() {
    // An offset of -0x80000 moves file 2 from 0808xxxx down to 0800xxxx, where file 1 lies.
    dir_->Write("Duomira.ini", "[Options]\r\nOffset2=-0x80000\r\n");
    const QString bank1 = QString::fromStdString(
        dir_->Write("bank1.hex", test::HexText({test::LinearAddressRecord(0x0800), test::DataRecord(0, {1, 2, 3, 4})})));
    const QString bank2 = QString::fromStdString(
        dir_->Write("bank2.hex", test::HexText({test::LinearAddressRecord(0x0808), test::DataRecord(0, {1, 2, 9, 4, 5})})));
    const auto window = OpenWindow();
    QCOMPARE(Edit(*window, "file2OffsetEdit")->text(), QStringLiteral("-0x80000"));
    SetFiles(*window, bank1, bank2);
    // The crop works on the addresses before the offset. Its end is inclusive, so
    // 08080000..08080003 keeps four bytes and drops the 05 at 08080004.
    Edit(*window, "file2CropEdit")->setText(QStringLiteral("0x08080000..0x08080003"));
    Click(*window, "compareButton");
    // After the crop and the offset, file 2 holds 01 02 09 04 at 08000000, which differs from file
    // 1's 03 only at 08000002.
    QCOMPARE(PaneLines(*window), (QStringList{"   地址  文件1 文件2", "8000002:  03   09"}));

    const std::string target = dir_->File("out.hex");
    service_.answers = {QString::fromStdString(target)};
    Click(*window, "file2SaveHexButton");
    // The saved HEX carries the crop and the offset too: four bytes under the linear record
    // 0x0800.
    QCOMPARE(test::ReadFile(target),
             test::HexText({test::LinearAddressRecord(0x0800), test::DataRecord(0, {1, 2, 9, 4}), test::kEndRecord}));

    // An end of 1 lies below the start, so the crop is rejected with a message for file 2.
    Edit(*window, "file2CropEdit")->setText(QStringLiteral("0x08080000..1"));
    Click(*window, "compareButton");
    Edit(*window, "file2CropEdit")->clear();
    // 08000000 minus 0x8000001 would give -1, so the offset of file 1 is rejected.
    Edit(*window, "file1OffsetEdit")->setText(QStringLiteral("-0x8000001"));
    Click(*window, "compareButton");
    QCOMPARE(service_.messages, (QStringList{"文件2地址操作错误", "文件1地址操作错误"}));
    QCOMPARE(
        service_.details,
        (QStringList{"crop \"0x08080000..1\": the end lies below the start",
                     QString::fromStdString(bank1.toStdString() + ": an offset of -0x8000001 moves 08000000 below address 0")}));

    QVERIFY(window->close());
    const std::string written = test::ReadFile(SettingsPath());
    // The cleared crop boxes are stored empty, and each offset is stored as it was typed.
    for (const char* line : {"\nOffset1=-0x8000001\r", "\nOffset2=-0x80000\r", "\nCrop1=\r", "\nCrop2=\r"}) {
      QVERIFY2(written.find(line) != std::string::npos, line);
    }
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
      // Clearing before each case keeps only the exception text from that case.
      service_.exceptions.clear();
      service_.dialogFailure = c.failure;
      Click(*window, "file1OpenButton");
      QCOMPARE(service_.exceptions, QStringList{QString::fromUtf8(c.shown)});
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
      // The enter event must be accepted; otherwise the drop event would not be delivered in real
      // use.
      QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(target, &enter);
      QVERIFY(enter.isAccepted());
      QDropEvent dropEvent(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(target, &dropEvent);
      QCOMPARE(Edit(*window, drop.nameBox)->text(), file);
    }
    // A drop on the fill box leaves the fill untouched and fills only the name box.
    QCOMPARE(Edit(*window, "file1FillEdit")->text(), QStringLiteral("00"));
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
    // stopped is atomic because the worker thread writes it and the GUI thread reads it.
    std::atomic<bool> stopped{false};
    bool done = false;
    window->RunInBackground(
        [&stopped] {
          try {
            for (;;) {
              // The loop checks for cancellation every 5 ms, and the catch sets stopped before it
              // rethrows, so the window still sees the cancellation.
              platform::ThrowIfCancelled();
              std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
          } catch (const platform::Cancelled&) {
            stopped = true;
            throw;
          }
        },
        [&done] { done = true; });
    // The window is busy and the conflicting buttons are disabled at once, but the progress bar is
    // still hidden during the first 0.3 s.
    QVERIFY(window->Busy());
    QVERIFY(!compare->isEnabled());
    QVERIFY(!Find<QPushButton>(*window, "file2SaveHexButton")->isEnabled());
    QVERIFY(!progress->isVisible());
    // QTRY polls for up to 5 s while the event loop runs, until both the progress bar and the
    // cancel button show.
    QTRY_VERIFY_WITH_TIMEOUT(progress->isVisible() && cancel->isVisible(), 5000);
    QTest::mouseClick(cancel, Qt::LeftButton);
    WaitIdle(*window);
    QVERIFY(stopped);
    // A cancelled run never calls its completion, and the cancellation is not reported as an
    // exception.
    QVERIFY(!done);
    QVERIFY(compare->isEnabled());
    QVERIFY(!progress->isVisible());
    QVERIFY(service_.exceptions.isEmpty());

    // A comparison cancelled at once leaves the pane as it was.
    Click(*window, "helpButton");
    const QStringList help = PaneLines(*window);
    SetFiles(*window, hex_, bin_);
    // Cancel is clicked right after Compare, before the comparison could write the pane.
    QTest::mouseClick(compare, Qt::LeftButton);
    QTest::mouseClick(cancel, Qt::LeftButton);
    WaitIdle(*window);
    QCOMPARE(PaneLines(*window), help);
    QVERIFY(service_.messages.isEmpty());

    // Quick work shows no progress and hands on its result; failing work its message.
    window->RunInBackground([] {}, [&done] { done = true; });
    WaitIdle(*window);
    QVERIFY(done);
    // A PlatformError thrown on the worker thread reaches the exception box as its text plus a
    // period.
    window->RunInBackground([] { throw platform::PlatformError("Stream read error"); }, [] {});
    WaitIdle(*window);
    QCOMPARE(service_.exceptions, QStringList{"Stream read error."});
  }

  // Enter in a file block's text boxes compares; two files dropped anywhere name both blocks.
  void enterComparesAndTwoDroppedFilesNameBothBlocks() {
    const auto window = OpenWindow();
    window->show();
    SetFiles(*window, hex_, bin_);
    // Help refills the pane before each Return, so each pass proves that this box's Enter ran a
    // new comparison.
    for (const char* box : {"file1NameEdit", "file2FillEdit", "file1BaseEdit"}) {
      Click(*window, "helpButton");
      QTest::keyClick(Edit(*window, box), Qt::Key_Return);
      WaitIdle(*window);
      // hex_ and bin_ differ only at 0002, where the HEX file holds 03 and the BIN file holds 00.
      QCOMPARE(PaneLines(*window), (QStringList{"地址  文件1 文件2", "0002:  03   00"}));
    }
    for (const char* target : {"mainWindow", "file1Block", "file2NameEdit"}) {
      // Both names are emptied first, so each drop must fill both blocks by itself.
      SetFiles(*window, QString(), QString());
      QMimeData data;
      // The first url goes to file 1 and the second to file 2, whatever the target was.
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
};

}  // namespace duomira::app

// The macro provides main for this test class; the moc include follows because the Q_OBJECT class
// is declared in this .cpp file.
DUOMIRA_WINDOW_TEST_MAIN(duomira::app::WindowCommandsTest)
#include "window_commands_test.moc"
