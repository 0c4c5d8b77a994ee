#include <QCheckBox>
#include <QLabel>
#include <QTabWidget>
#include <filesystem>
#include <fstream>

#include "app/notice_area.h"
#include "app/side_by_side_view.h"
#include "window_fixture.h"

namespace duomira::app {

// How a build puts its new output in place of the file the window compared: written over
// it, or written beside it and renamed over it, as compilers and the safe replace do.
enum class Rewrite { kInPlace, kByRename };

}  // namespace duomira::app

Q_DECLARE_METATYPE(duomira::app::Rewrite)

namespace duomira::app {

// The window watches the files it compared: when a build rewrites one it compares again,
// staying where the views stood, or (without the option) offers to; what goes wrong then
// is noted once under the views, never in a message box.
class WindowReloadTest : public test::WindowFixture {
  Q_OBJECT

 private:
  QString build_;  // file 1: a HEX build of 64 bytes
  QString dump_;   // file 2: a BIN dump that differs from it at 0005, 0022 and 0035

  static std::string Build(std::uint8_t at22, std::uint8_t at23) {
    std::vector<std::uint8_t> bytes(64);
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i);
    bytes[0x22] = at22;
    bytes[0x23] = at23;
    std::vector<std::string> records;
    for (std::size_t i = 0; i < bytes.size(); i += 16) {
      records.push_back(test::DataRecord(static_cast<std::uint16_t>(i), {bytes.begin() + i, bytes.begin() + i + 16}));
    }
    records.push_back(test::kEndRecord);
    return test::HexText(records);
  }

  static void Rewritten(const QString& file, const std::string& text, Rewrite how) {
    const std::string path = file.toStdString();
    const std::string written = how == Rewrite::kInPlace ? path : path + ".new";
    std::ofstream(written, std::ios::binary | std::ios::trunc) << text;
    if (how == Rewrite::kByRename) std::filesystem::rename(written, path);
  }

  // The window with the build and the dump compared, the side-by-side view at the
  // difference at 0022.
  std::unique_ptr<MainWindow> Compared(bool compareOnChange) {
    dir_->Write("Duomira.ini", std::string("[Options]\r\nCompareOnChange=") + (compareOnChange ? "1" : "0") + "\r\n");
    auto window = OpenWindow();
    window->show();
    SetFiles(*window, build_, dump_);
    Click(*window, "compareButton");
    window->nextDifference();
    window->nextDifference();
    return window;
  }

  static SideBySideView* View(const MainWindow& window) { return Find<SideBySideView>(window, "sideBySideView"); }
  static QStringList Notes(const MainWindow& window) { return Find<NoticeArea>(window, "noticeArea")->Lines(); }

 private slots:
  void init() {
    SetUp();
    build_ = QString::fromStdString(dir_->Write("build.hex", Build(0x22, 0x23)));
    std::string dump(64, '\0');
    for (std::size_t i = 0; i < dump.size(); ++i) dump[i] = static_cast<char>(i);
    dump[0x05] = dump[0x22] = dump[0x35] = '\x7F';
    dump_ = QString::fromStdString(dir_->Write("dump.bin", dump));
  }

  void aRebuiltFileIsComparedAgainAtTheSameAddress_data() {
    QTest::addColumn<Rewrite>("how");
    QTest::newRow("in place") << Rewrite::kInPlace;
    QTest::newRow("by rename") << Rewrite::kByRename;
  }

  void aRebuiltFileIsComparedAgainAtTheSameAddress() {
    QFETCH(Rewrite, how);
    const auto window = Compared(true);
    QVERIFY(Find<QCheckBox>(*window, "compareOnChangeBox")->isChecked());
    QCOMPARE(View(*window)->MarkedAddress(), std::optional<std::uint32_t>(0x22));
    // The new build has the dump's byte at 0022 and another at 0023.
    Rewritten(build_, Build(0x7F, 0x99), how);
    QTRY_VERIFY_WITH_TIMEOUT(PaneLines(*window).contains(QStringLiteral("0023:  99   23")), 5000);
    WaitIdle(*window);
    QCOMPARE(PaneLines(*window), (QStringList{"地址  文件1 文件2", "0005:  05   7F", "0023:  99   23", "0035:  35   7F"}));
    QCOMPARE(View(*window)->MarkedAddress(), std::optional<std::uint32_t>(0x22));
    QCOMPARE(Find<QTabWidget>(*window, "viewTabs")->currentIndex(), 1);
    QCOMPARE(Notes(*window), QStringList{"文件1已更改，已重新对比。"});
    QVERIFY(service_.messages.isEmpty());

    // The next build, by the same way, once more.
    Rewritten(build_, Build(0x7F, 0x23), how);
    QTRY_VERIFY_WITH_TIMEOUT(!PaneLines(*window).contains(QStringLiteral("0023:  99   23")), 5000);
    WaitIdle(*window);
    QCOMPARE(View(*window)->MarkedAddress(), std::optional<std::uint32_t>(0x22));
  }

  // Without the option the window keeps what it shows and offers to compare again.
  void withoutTheOptionTheWindowOffers() {
    const auto window = Compared(false);
    const QStringList before = PaneLines(*window);
    std::string dump = test::ReadFile(dump_.toStdString());
    dump[0x05] = '\x05';
    Rewritten(dump_, dump, Rewrite::kByRename);
    QTRY_COMPARE_WITH_TIMEOUT(Notes(*window), QStringList{"文件2已更改：" + dump_}, 5000);
    QCOMPARE(PaneLines(*window), before);
    auto* action = Find<QPushButton>(*window, "noticeActionButton");
    QVERIFY(action->isVisible());
    QCOMPARE(action->text(), QStringLiteral("重新对比"));
    Click(*window, "noticeActionButton");
    QCOMPARE(PaneLines(*window), (QStringList{"地址  文件1 文件2", "0022:  22   7F", "0035:  35   7F"}));
    QCOMPARE(View(*window)->MarkedAddress(), std::optional<std::uint32_t>(0x22));
    QCOMPARE(Notes(*window), QStringList{"文件2已更改，已重新对比。"});
  }

  // A build that leaves a file that does not read: noted once, the views as they were;
  // the next build is compared again.
  void aBrokenBuildIsNotedOnce() {
    const auto window = Compared(true);
    const QStringList before = PaneLines(*window);
    const QString summary = Find<QLabel>(*window, "summaryLine")->text();
    Rewritten(build_, ":10000000000102\r\n", Rewrite::kInPlace);
    QTRY_VERIFY_WITH_TIMEOUT(!Notes(*window).isEmpty() && Notes(*window).first() == QStringLiteral("打开文件1出错!"), 5000);
    WaitIdle(*window);
    QCOMPARE(Notes(*window).size(), 2);
    QVERIFY2(Notes(*window)[1].startsWith(build_ + ":1: "), qPrintable(Notes(*window)[1]));
    QVERIFY(service_.messages.isEmpty());
    QCOMPARE(PaneLines(*window), before);
    QCOMPARE(Find<QLabel>(*window, "summaryLine")->text(), summary);
    QTest::qWait(800);
    QCOMPARE(Notes(*window).first(), QStringLiteral("打开文件1出错!"));

    Rewritten(build_, Build(0x7F, 0x23), Rewrite::kInPlace);
    QTRY_COMPARE_WITH_TIMEOUT(Notes(*window), QStringList{"文件1已更改，已重新对比。"}, 5000);
    WaitIdle(*window);
    QCOMPARE(PaneLines(*window), (QStringList{"地址  文件1 文件2", "0005:  05   7F", "0035:  35   7F"}));
  }

  void theOptionIsRemembered() {
    {
      const auto window = OpenWindow();
      QVERIFY(!Find<QCheckBox>(*window, "compareOnChangeBox")->isChecked());
      Find<QCheckBox>(*window, "compareOnChangeBox")->setChecked(true);
      QVERIFY(window->close());
    }
    QVERIFY(test::ReadFile(SettingsPath()).find("\r\nCompareOnChange=1\r\n") != std::string::npos);
    QVERIFY(Find<QCheckBox>(*OpenWindow(), "compareOnChangeBox")->isChecked());
  }
};

}  // namespace duomira::app

DUOMIRA_WINDOW_TEST_MAIN(duomira::app::WindowReloadTest)
#include "window_reload_test.moc"
