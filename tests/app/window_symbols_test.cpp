#include <QLabel>
#include <QTabWidget>

#include "app/side_by_side_view.h"
#include "platform/gbk.h"
#include "support/small_build.h"
#include "window_fixture.h"

namespace duomira::app {

// What the window tells of the builds' symbols: the symbol file of each block, the ranges
// to ignore, the places in the side-by-side view and the report by symbol.
class WindowSymbolsTest : public test::WindowFixture {
  Q_OBJECT

 private:
  QString elf1_, elf2_, hex1_, hex2_;

  static QLabel* Position(const QWidget& window) { return Find<QLabel>(window, "positionLabel"); }
  static SideBySideView* View(const QWidget& window) { return Find<SideBySideView>(window, "sideBySideView"); }
  static QStringList SymbolsLines(const QWidget& window) {
    QStringList lines;
    const PaneContent& content = Find<PaneView>(window, "symbolsPane")->content();
    content.ForEachLine(0, content.LineCount(), [&lines](std::string_view line) {
      lines << QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size()));
    });
    return lines;
  }

 private slots:
  void init() {
    SetUp();
    elf1_ = QString::fromStdString(dir_->Write("build1.elf", test::SmallBuildElf(false)));
    elf2_ = QString::fromStdString(dir_->Write("build2.elf", test::SmallBuildElf(true)));
    hex1_ = QString::fromStdString(dir_->Write("build1.hex", test::SmallBuildHex(false)));
    hex2_ = QString::fromStdString(dir_->Write("build2.hex", test::SmallBuildHex(true)));
  }

  // A HEX file takes its build's symbols from the ELF file picked in its block's heading;
  // the window keeps the files for the next run. The list keeps its lines.
  void aSymbolFileIsAttachedAndRemembered() {
    {
      const auto window = OpenWindow();
      SetFiles(*window, hex1_, hex2_);
      service_.answers = {elf1_};
      Click(*window, "file1OpenSymbolsButton");
      QCOMPARE(Edit(*window, "file1SymbolsEdit")->text(), elf1_);
      QCOMPARE(service_.dialogs.size(), 1);
      QVERIFY(service_.dialogs[0].nameFilters.first().startsWith(QStringLiteral("ELF Files")));
      // The dialog opens where the block's file lies.
      QCOMPARE(service_.dialogs[0].folder, QString::fromStdString(dir_->path().string()));
      Edit(*window, "file2SymbolsEdit")->setText(elf2_);
      Click(*window, "compareButton");
      QVERIFY(service_.messages.isEmpty());
      QCOMPARE(PaneLines(*window), (QStringList{"   地址  文件1 文件2", "8000002:  12   EE", "8000010:  01   02"}));
      window->nextDifference();
      QCOMPARE(Position(*window)->text(), QStringLiteral("差异 1 / 2 · main+0x2"));
      QVERIFY(window->close());
    }
    const std::string stored = platform::GbkToUtf8(test::ReadFile(SettingsPath()));
    QVERIFY2(stored.find("Symbols1=" + elf1_.toStdString() + "\r\nSymbols2=" + elf2_.toStdString() + "\r\n") != std::string::npos,
             stored.c_str());
    const auto reopened = OpenWindow();
    QCOMPARE(Edit(*reopened, "file1SymbolsEdit")->text(), elf1_);
    QCOMPARE(Edit(*reopened, "file2SymbolsEdit")->text(), elf2_);
    // Without the symbol files the same comparison names nothing.
    Edit(*reopened, "file1SymbolsEdit")->clear();
    Edit(*reopened, "file2SymbolsEdit")->clear();
    Click(*reopened, "compareButton");
    reopened->nextDifference();
    QCOMPARE(Position(*reopened)->text(), QStringLiteral("差异 1 / 2"));
    QVERIFY(View(*reopened)->RowPlaces(0).isEmpty());
    // A symbol file that is not there stops the comparison with the block's message.
    Edit(*reopened, "file2SymbolsEdit")->setText(QString::fromStdString(dir_->File("missing.elf")));
    Click(*reopened, "compareButton");
    QCOMPARE(service_.messages, QStringList{"文件2的符号文件不存在！"});
    QCOMPARE(service_.details, QStringList{QString::fromStdString(dir_->File("missing.elf"))});
  }

  // ELF files bring their own symbols: the view names the places of each row and of the
  // marked byte, and a variable's initial value in flash; the exported CSV names them too.
  void theViewNamesThePlacesOfTheRowAndOfTheDifference() {
    const auto window = OpenWindow();
    window->show();
    SetFiles(*window, elf1_, elf2_);
    Click(*window, "compareButton");
    SideBySideView* view = View(*window);
    QCOMPARE(view->RowCount(), 2u);
    QCOMPARE(view->RowPlaces(0), QStringLiteral("main, helper, .text+0xC"));
    QCOMPARE(view->RowPlaces(1), QStringLiteral("counter（初值）"));
    QCOMPARE(Position(*window)->text(), QStringLiteral("差异 - / 2"));
    window->nextDifference();
    QCOMPARE(Position(*window)->text(), QStringLiteral("差异 1 / 2 · main+0x2"));
    window->nextDifference();
    QCOMPARE(Position(*window)->text(), QStringLiteral("差异 2 / 2 · counter（初值）"));
    // A byte that is no difference names its place as well.
    view->GoToAddress(0x08000009);
    QCOMPARE(Position(*window)->text(), QStringLiteral("差异 - / 2 · helper+0x1"));
    // The exported CSV names them as the command line's does.
    const std::string csv = dir_->File("report.csv");
    service_.answers = {QString::fromStdString(csv)};
    emit Pane(*window)->exportCsvRequested();
    WaitIdle(*window);
    QCOMPARE(test::ReadFile(csv),
             std::string("address,file1,file2,kind,symbol1,symbol2\r\n0x08000002,12,EE,both,main+0x2,main+0x2\r\n"
                         "0x08000010,01,02,both,counter (initial value),counter (initial value)\r\n"));
  }

  // The ignore box takes addresses out of the comparison: the count, the list, the view's
  // marks and its navigation; a range that names nothing is the message that quotes it.
  void theIgnoreFieldAffectsTheCountAndTheView() {
    const auto window = OpenWindow();
    window->show();
    SetFiles(*window, elf1_, elf2_);
    const struct {
      QString ignore;
      QStringList lines;
      QString row0;
    } cases[] = {
        {QString(),
         {"   地址  文件1 文件2", "8000002:  12   EE", "8000010:  01   02"},
         QStringLiteral("08000000  10 11 [12] 13 14 15 16 17 18 19 1A 1B 1C 1D 1E 1F | 10 11 [EE] 13 14 15 16 17 18 19 1A 1B 1C "
                        "1D 1E 1F")},
        {QStringLiteral("sym:main"),
         {"   地址  文件1 文件2", "8000010:  01   02", "已忽略 8 字节，1 段（其中 1 字节不同）"},
         QStringLiteral("08000000  {10} {11} {12} {13} {14} {15} {16} {17} 18 19 1A 1B 1C 1D 1E 1F | {10} {11} {EE} {13} {14} "
                        "{15} {16} {17} 18 19 1A 1B 1C 1D 1E 1F")},
        {QStringLiteral(" 0x08000002+1 , sym:counter"),
         {"没有差异!", "已忽略 9 字节，3 段（其中 2 字节不同）"},
         QStringLiteral("08000000  10 11 {12} 13 14 15 16 17 18 19 1A 1B 1C 1D 1E 1F | 10 11 {EE} 13 14 15 16 17 18 19 1A 1B 1C "
                        "1D 1E 1F")},
    };
    for (const auto& c : cases) {
      Edit(*window, "ignoreEdit")->setText(c.ignore);
      Click(*window, "compareButton");
      QCOMPARE(PaneLines(*window), c.lines);
      QCOMPARE(View(*window)->RowText(0, true), c.row0);
    }
    // Navigation passes over the ignored difference in main.
    Edit(*window, "ignoreEdit")->setText(QStringLiteral("sym:main"));
    Click(*window, "compareButton");
    QCOMPARE(Position(*window)->text(), QStringLiteral("差异 - / 1"));
    window->nextDifference();
    QCOMPARE(View(*window)->MarkedAddress(), std::optional<std::uint32_t>(0x08000010));
    QCOMPARE(Position(*window)->text(), QStringLiteral("差异 1 / 1 · counter（初值）"));
    QVERIFY(service_.messages.isEmpty());

    // A bad range stops the comparison; the views keep the last one.
    for (const auto& [ignore, message] :
         {std::pair(QStringLiteral("0x10..0x5"), QStringLiteral("忽略范围错误：\"0x10..0x5\": the end lies below the start")),
          std::pair(QStringLiteral("sym:main, sym:nosuch"),
                    QStringLiteral("忽略范围错误：\"sym:nosuch\": unknown symbol \"nosuch\""))}) {
      service_.messages.clear();
      Edit(*window, "ignoreEdit")->setText(ignore);
      Click(*window, "compareButton");
      QCOMPARE(service_.messages, QStringList{message});
      QCOMPARE(PaneLines(*window).first(), QStringLiteral("   地址  文件1 文件2"));
    }
    // The box is kept for the next run.
    QVERIFY(window->close());
    QCOMPARE(Edit(*OpenWindow(), "ignoreEdit")->text(), QStringLiteral("sym:main, sym:nosuch"));
  }

  // The report by symbol on its own tab: the lines of the command line's symbols report,
  // made again for each comparison and in the language chosen.
  void theSymbolsReportIsShown() {
    const auto window = OpenWindow();
    SetFiles(*window, elf1_, elf2_);
    Click(*window, "compareButton");
    auto* tabs = Find<QTabWidget>(*window, "viewTabs");
    QCOMPARE(tabs->tabText(2), QStringLiteral("符号"));
    QCOMPARE(SymbolsLines(*window), (QStringList{"改变  main  .text  08000000 (8)  08000000 (8)  1/8 字节不同",
                                                 "改变  counter  .data  20000000 (4)  20000000 (4)  1/4 字节不同",
                                                 "改变 2，移动 0，新增 0，删除 0，无符号的差异 0 字节"}));
    Edit(*window, "ignoreEdit")->setText(QStringLiteral("sym:counter"));
    Click(*window, "compareButton");
    QCOMPARE(SymbolsLines(*window),
             (QStringList{"改变  main  .text  08000000 (8)  08000000 (8)  1/8 字节不同",
                          "改变 1，移动 0，新增 0，删除 0，无符号的差异 0 字节", "已忽略 8 字节，2 段（其中 1 字节不同）"}));
    auto* language = Find<QComboBox>(*window, "languageChoice");
    language->setCurrentIndex(2);
    emit language->activated(2);
    WaitIdle(*window);
    QCOMPARE(SymbolsLines(*window).first(),
             QStringLiteral("changed  main  .text  08000000 (8)  08000000 (8)  1 of 8 bytes differ"));
    // Without symbols, every difference is one no symbol covers.
    SetFiles(*window, hex_, bin_);
    Edit(*window, "ignoreEdit")->clear();
    Click(*window, "compareButton");
    QCOMPARE(SymbolsLines(*window), (QStringList{"no symbol  (no section)  1 bytes in 1 ranges",
                                                 "Changed 0, moved 0, added 0, removed 0, differing bytes outside symbols 1"}));
  }
};

}  // namespace duomira::app

DUOMIRA_WINDOW_TEST_MAIN(duomira::app::WindowSymbolsTest)
#include "window_symbols_test.moc"
