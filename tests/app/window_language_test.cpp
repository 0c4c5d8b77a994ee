#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>
#include <filesystem>
#include <fstream>

#include "app/caption_text.h"
#include "app/notice_area.h"
#include "app/side_by_side_view.h"
#include "support/chinese_text.h"
#include "texts/language.h"
#include "window_fixture.h"

namespace duomira::app {

// English beside Chinese: every text the window shows exists in English, the English
// interface shows no Chinese, and the Chinese comes back as it was; the choice is kept.
class WindowLanguageTest : public test::WindowFixture {
  Q_OBJECT

 private:
  // Every text the window shows, each as "control/what: text": captions, items, tabs,
  // tooltips, the pane's lines, the notes and what the views tell.
  static QStringList ShownTexts(const MainWindow& window) {
    QStringList shown;
    const auto add = [&shown](const QObject* owner, const QString& what, const QString& text) {
      if (!text.isEmpty()) shown << owner->objectName() + QLatin1Char('/') + what + QStringLiteral(": ") + text;
    };
    add(&window, QStringLiteral("caption"), window.windowTitle());
    for (const QWidget* widget : window.findChildren<QWidget*>()) {
      add(widget, QStringLiteral("tip"), widget->toolTip());
      if (const auto* label = qobject_cast<const QLabel*>(widget)) add(label, QStringLiteral("text"), label->text());
      if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) add(button, QStringLiteral("text"), button->text());
      if (const auto* group = qobject_cast<const QGroupBox*>(widget)) add(group, QStringLiteral("title"), group->title());
      if (const auto* choice = qobject_cast<const QComboBox*>(widget)) {
        for (int i = 0; i < choice->count(); ++i) add(choice, QStringLiteral("item %1").arg(i), choice->itemText(i));
      }
      if (const auto* tabs = qobject_cast<const QTabWidget*>(widget)) {
        for (int i = 0; i < tabs->count(); ++i) add(tabs, QStringLiteral("tab %1").arg(i), tabs->tabText(i));
      }
    }
    for (const QString& line : PaneLines(window)) add(Pane(window), QStringLiteral("line"), line);
    add(&window, QStringLiteral("position"), Find<SideBySideView>(window, "sideBySideView")->PositionText());
    return shown;
  }

  static void Choose(const MainWindow& window, int item) {
    auto* choice = Find<QComboBox>(window, "languageChoice");
    choice->setCurrentIndex(item);
    emit choice->activated(item);
    WaitIdle(window);
  }

 private slots:
  void init() { SetUp(); }

  void everyTextInEnglishAndTheChineseAsItWas() {
    const auto window = OpenWindow();
    window->show();
    // A BIN file longer than the HEX image: the report ends in its range lines.
    const QString longer = QString::fromStdString(dir_->Write("v3.bin", std::string("\x01\x02\x00\xFF\x00\x06\x07", 7)));
    SetFiles(*window, hex_, longer);
    Click(*window, "compareButton");
    window->nextDifference();
    // A note about a file that changed.
    std::ofstream(longer.toStdString(), std::ios::binary | std::ios::app) << "more";
    QTRY_VERIFY_WITH_TIMEOUT(Find<NoticeArea>(*window, "noticeArea")->isVisible(), 5000);
    const QStringList chinese = ShownTexts(*window);
    for (const char* text : {"compareButton/text: 对比", "reportPane/line: 地址  文件1 文件2",
                             "reportPane/line: 文件长度或地址空间不同", "file1NameLabel/text: 文件名：",
                             "file2FormatChoice/item 0: 默认", "viewTabs/tab 1: 并排视图", "mainWindow/position: 差异 1 / 1"}) {
      QVERIFY2(chinese.contains(QString::fromUtf8(text)), text);
    }

    Choose(*window, 2);
    QCOMPARE(texts::CurrentLanguage(), texts::Language::kEnglish);
    const QStringList english = ShownTexts(*window);
    // Every text is there in English; a language is named in its own script, so that its
    // readers find it, and file names are what they are.
    QCOMPARE(english.size(), chinese.size());
    for (const QString& text : english) {
      if (text == QStringLiteral("languageChoice/item 1: 中文")) continue;
      QVERIFY2(!test::HasChinese(text.toStdString()), qPrintable(text));
    }
    for (const char* text : {"compareButton/text: Compare", "reportPane/line: Addr  File1 File2",
                             "reportPane/line: File 2 address range: 0000---0006",
                             "file1NameLabel/text: File name:", "file2FormatChoice/item 0: Auto", "viewTabs/tab 1: Side by side",
                             "mainWindow/position: Difference 1 / 1", "languageChoice/item 0: System language"}) {
      QVERIFY2(english.contains(QString::fromUtf8(text)), text);
    }
    QCOMPARE(window->windowTitle(), QString::fromStdString(DescrambledCaption(texts::Language::kEnglish)));
    QCOMPARE(QCoreApplication::translate("QWidgetTextControl", "&Copy"), QStringLiteral("&Copy"));

    Choose(*window, 1);
    QCOMPARE(ShownTexts(*window), chinese);
  }

  // The help, the messages of a load and the report speak the language chosen.
  void theHelpMessagesAndReportInEnglish() {
    dir_->Write("Duomira.ini", "[Options]\r\nLanguage=en\r\n");
    const auto window = OpenWindow();
    Click(*window, "helpButton");
    const QStringList help = PaneLines(*window);
    QCOMPARE(help.first(), QStringLiteral("Help:"));
    QCOMPARE(help.size(), 19);
    for (const QString& line : help) QVERIFY2(!test::HasChinese(line.toStdString()), qPrintable(line));

    SetFiles(*window, QString::fromStdString(dir_->File("missing.hex")), bin_);
    Click(*window, "compareButton");
    Edit(*window, "file1NameEdit")->setText(hex_);
    Edit(*window, "file2FillEdit")->setText(QStringLiteral("zz"));
    Edit(*window, "file1FillEdit")->setText(QStringLiteral("1FF"));
    Click(*window, "compareButton");
    QCOMPARE(service_.messages, (QStringList{"File 1 does not exist!", "File 1: bad fill value, it must be 00 to FF"}));

    Edit(*window, "file1FillEdit")->setText(QStringLiteral("FF"));
    Group(*window, "compareModeGroup")->SetItemIndex(1);
    Click(*window, "compareButton");
    QCOMPARE(PaneLines(*window), (QStringList{"Addr  File1 File2", "0002:  03   00", "0003:  --   FF", "0004:  --   00"}));
    QVERIFY2(
        Find<QLabel>(*window, "summaryLine")->text().startsWith(QStringLiteral("Differing bytes 3 / ranges 1 · File 1 CRC32 ")),
        qPrintable(Find<QLabel>(*window, "summaryLine")->text()));
    QCOMPARE(Find<QPushButton>(*window, "file1SaveSrecButton")->text(), QStringLiteral("Save as SREC"));
  }

  // Without a choice the window speaks the system's language (Chinese here); a choice is
  // kept, and choosing the system's again forgets it.
  void theChoiceIsKept() {
    {
      const auto window = OpenWindow();
      QCOMPARE(Find<QComboBox>(*window, "languageChoice")->currentIndex(), 0);
      QCOMPARE(Find<QPushButton>(*window, "compareButton")->text(), QStringLiteral("对比"));
      Choose(*window, 2);
      QVERIFY(window->close());
    }
    QVERIFY(test::ReadFile(SettingsPath()).find("\r\nLanguage=en\r\n") != std::string::npos);
    {
      const auto window = OpenWindow();
      QCOMPARE(Find<QComboBox>(*window, "languageChoice")->currentIndex(), 2);
      QCOMPARE(Find<QPushButton>(*window, "compareButton")->text(), QStringLiteral("Compare"));
      Choose(*window, 0);
      QCOMPARE(Find<QPushButton>(*window, "compareButton")->text(), QStringLiteral("对比"));
      QVERIFY(window->close());
    }
    QVERIFY(test::ReadFile(SettingsPath()).find("\r\nLanguage=\r\n") != std::string::npos);
  }
};

}  // namespace duomira::app

DUOMIRA_WINDOW_TEST_MAIN(duomira::app::WindowLanguageTest)
#include "window_language_test.moc"
