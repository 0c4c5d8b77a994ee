#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>

#include "app/byte_layout.h"
#include "app/side_by_side_view.h"
#include "checksum/algorithm.h"
#include "image/image_checksums.h"
#include "image/image_text.h"
#include "platform/whole_file.h"
#include "window_fixture.h"

Q_DECLARE_METATYPE(duomira::app::ByteLayout)

namespace duomira::app {

// The window's two views: the list of differences with its summary and exports, and the
// side-by-side view with its layouts and navigation.
class WindowViewsTest : public test::WindowFixture {
  Q_OBJECT

 private slots:
  void init() { SetUp(); }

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

  // At the default size, at 800×500 and at 1920×1080, in either language: both files' bytes
  // of every difference lie inside the side-by-side view, with nothing to scroll sideways;
  // a wider window shows more; the summary line shows whole, on two lines where it must;
  // the column of controls scrolls where the window is too low for it.
  void bothFilesBytesInViewAtAnySize_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("language");
    QTest::addColumn<ByteLayout>("layout");
    QTest::newRow("default") << QSize() << "zh" << ByteLayout{true, 8, true, 4};
    QTest::newRow("default, English") << QSize() << "en" << ByteLayout{true, 8, true, 4};
    QTest::newRow("800x500") << QSize(800, 500) << "zh" << ByteLayout{true, 8, false, 4};
    QTest::newRow("1920x1080") << QSize(1920, 1080) << "zh" << ByteLayout{false, 16, true, 4};
  }

  void bothFilesBytesInViewAtAnySize() {
    QFETCH(QSize, size);
    QFETCH(QString, language);
    QFETCH(ByteLayout, layout);
    std::string stored = "[Options]\r\nFill1=FF\r\nCompare=1\r\nLanguage=" + language.toStdString() + "\r\n";
    if (size.isValid())
      stored += "Width=" + std::to_string(size.width()) + "\r\nHeight=" + std::to_string(size.height()) + "\r\n";
    dir_->Write("Duomira.ini", stored);
    const auto window = OpenWindow();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QCOMPARE(window->size(), size.isValid() ? size : QSize(939, 559));
    SetFiles(*window, QStringLiteral(DUOMIRA_EXAMPLES "/firmware-v1.hex"), QStringLiteral(DUOMIRA_EXAMPLES "/firmware-v2.bin"));
    Click(*window, "compareButton");
    window->nextDifference();
    auto* view = Find<SideBySideView>(*window, "sideBySideView");
    QCOMPARE(view->Layout(), layout);
    QCOMPARE(view->horizontalScrollBar()->maximum(), 0);
    QVERIFY(Pane(*window)->content().Report() != nullptr);
    const compare::DifferenceReport& report = *Pane(*window)->content().Report();
    QCOMPARE(report.DifferenceCount(), 19u);
    for (std::size_t i = 0; i < report.DifferenceCount(); ++i) {
      const std::uint32_t address = report.At(i).address;
      view->GoToAddress(address);
      for (int file = 0; file < 2; ++file) {
        const QRect cell = view->ByteRect(file, address);
        QVERIFY2(!cell.isEmpty() && view->viewport()->rect().contains(cell),
                 qPrintable(QStringLiteral("file %1 at %2: %3").arg(file + 1).arg(address, 0, 16).arg(QDebug::toString(cell))));
      }
    }

    auto* summary = Find<QLabel>(*window, "summaryLine");
    Find<QTabWidget>(*window, "viewTabs")->setCurrentIndex(0);
    QVERIFY(!summary->text().isEmpty());
    QVERIFY2(summary->height() >= summary->heightForWidth(summary->width()), qPrintable(summary->text()));
    QVERIFY(summary->width() <= Pane(*window)->width());

    auto* column = Find<QScrollArea>(*window, "controlColumn");
    QCOMPARE(column->verticalScrollBar()->maximum() > 0, size == QSize(800, 500));
  }

  // The layout that shows the most in the columns there are: side by side, then file 2's
  // bytes under file 1's, 16, 8 or 4 a line, ASCII where it is wanted and fits.
  void theLayoutShowsTheMostThatFits() {
    const struct {
      int columns;
      int digits;
      bool ascii;
      ByteLayout chosen;
      int width;
    } cases[] = {
        {200, 8, true, {false, 16, true, 8}, 147}, {146, 8, true, {false, 16, false, 8}, 109},
        {108, 8, true, {true, 16, true, 8}, 77},   {76, 8, true, {true, 16, false, 8}, 58},
        {57, 8, true, {true, 8, true, 8}, 44},     {43, 8, true, {true, 8, false, 8}, 33},
        {32, 8, true, {true, 4, true, 8}, 28},     {27, 8, true, {true, 4, false, 8}, 21},
        {10, 8, true, {true, 4, false, 8}, 21},    {110, 4, false, {false, 16, false, 4}, 105},
        {104, 4, true, {true, 16, true, 4}, 73},
    };
    for (const auto& c : cases) {
      const ByteLayout chosen = ChooseByteLayout(c.columns, c.digits, c.ascii);
      QVERIFY2(chosen == c.chosen, qPrintable(QString::number(c.columns)));
      QCOMPARE(chosen.Width(), c.width);
    }
    const ByteLayout eight{true, 8, true, 8};
    QCOMPARE(eight.LinesPerRow(), 4);
    QCOMPARE(eight.HexColumn(1), eight.HexColumn(0));
    const ByteLayout wide{false, 16, true, 8};
    QCOMPARE(wide.HexColumn(1), 10 + 48 + 1 + 18 + 3);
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
        image::Crc32Text(image::ImageCrc32(image::FirmwareImage::FromBin(platform::LoadWholeFile(bin_.toStdString()), 0))));
    QVERIFY2(summary->text().startsWith(QStringLiteral("差异 3 字节 / 1 段 · 文件1 CRC32 ")), qPrintable(summary->text()));
    QVERIFY(summary->text().endsWith(QStringLiteral(" · 文件2 CRC32 ") + crc2));
    // Another algorithm for the line, kept across a restart.
    auto* algorithm = Find<QComboBox>(*window, "summaryChecksumChoice");
    QCOMPARE(algorithm->currentText(), QStringLiteral("CRC-32/ISO-HDLC"));
    const int modbus = algorithm->findText(QStringLiteral("CRC-16/MODBUS"));
    QVERIFY(modbus >= 0);
    algorithm->setCurrentIndex(modbus);
    emit algorithm->activated(modbus);
    WaitIdle(*window);
    const std::string binBytes = test::ReadFile(bin_.toStdString());
    const QString modbus2 =
        QString::fromStdString(checksum::FindAlgorithm("CRC-16/MODBUS")
                                   .algorithm->Compute({reinterpret_cast<const std::uint8_t*>(binBytes.data()), binBytes.size()})
                                   .Text());
    QVERIFY2(summary->text().endsWith(QStringLiteral(" · 文件2 CRC-16/MODBUS ") + modbus2), qPrintable(summary->text()));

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
    QVERIFY(window->close());
    QCOMPARE(Find<QComboBox>(*OpenWindow(), "summaryChecksumChoice")->currentText(), QStringLiteral("CRC-16/MODBUS"));
  }

  // The pane is saved on the worker thread, its lines made as they are written: a report
  // of millions of lines never stops the window.
  void thePaneSavesAsUtf8TextBesideTheWindow() {
    const auto window = OpenWindow();
    SetFiles(*window, QString::fromStdString(dir_->Write("low.hex", test::HexText({test::DataRecord(0, {9})}))), bin_);
    Click(*window, "helpButton");
    Click(*window, "compareButton");
    const std::string target = dir_->File("report.txt");
    service_.answers = {QString::fromStdString(target)};
    emit Pane(*window)->saveAsRequested();
    QVERIFY(window->Busy());
    WaitIdle(*window);
    QCOMPARE(test::ReadFile(target), std::string("地址  文件1 文件2\r\n0000:  09   01\r\n文件长度或地址空间不同\r\n"
                                                 "文件1地址空间：0000---0000\r\n文件2地址空间：0000---0005\r\n"));
    QVERIFY(service_.exceptions.isEmpty());
  }
};

}  // namespace duomira::app

DUOMIRA_WINDOW_TEST_MAIN(duomira::app::WindowViewsTest)
#include "window_views_test.moc"
