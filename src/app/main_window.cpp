#include "app/main_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <cstring>

#include "app/background_work.h"
#include "app/caption_text.h"
#include "app/clickable_label.h"
#include "app/file_block_widget.h"
#include "app/file_drop_filter.h"
#include "app/file_watch.h"
#include "app/flow_layout.h"
#include "app/help_text.h"
#include "app/name_filters.h"
#include "app/notice_area.h"
#include "app/pane_view.h"
#include "app/panel.h"
#include "app/radio_group.h"
#include "app/window_language.h"
#include "app/window_texts.h"
#include "checksum/algorithm.h"
#include "compare/csv_report.h"
#include "compare/json_report.h"
#include "compare/symbols_report.h"
#include "image/hex_number.h"
#include "image/read_result.h"
#include "operations/build_symbols.h"
#include "operations/compare_blocks.h"
#include "operations/save_image.h"
#include "operations/summary_line.h"
#include "package/interface_texts.h"
#include "platform/block_text_sink.h"
#include "platform/error_message.h"
#include "platform/file_replace.h"
#include "platform/gbk.h"
#include "platform/memory_text_sink.h"
#include "platform/message_sink.h"
#include "platform/recording_message_sink.h"
#include "platform/text_lines.h"
#include "settings/settings.h"

namespace duomira::app {
namespace {

namespace shown = texts_of_window;

// The colours of the window, as the classic desktop palette names them.
const QColor kBtnFace(0xF0, 0xF0, 0xF0);
const QColor kSkyBlue(0xA6, 0xCA, 0xF0);
const QColor kMoneyGreen(0xC0, 0xDC, 0xC0);

constexpr int kColumnWidth = 505;
constexpr int kLinkBarHeight = 25;
// The window's smallest size: the left column beside a view that still shows both files'
// bytes, four lines of them a row; the column scrolls where the window is lower than it.
constexpr int kMinimumWidth = kColumnWidth + 255;
constexpr int kMinimumHeight = 400;

// The Compare and Help buttons: lime as ever, and a focus frame that is plain to see.
const char* const kGreenButtonStyle =
    "QPushButton { background-color: #00FF00; border: 1px solid #5A5A5A; border-radius: 3px; }"
    "QPushButton:hover { background-color: #40FF40; }"
    "QPushButton:pressed { background-color: #00C800; }"
    "QPushButton:focus { border: 3px solid #1E50C8; }"
    "QPushButton:disabled { background-color: #B4E6B4; color: #6E6E6E; }";

// Hands the core's messages to the message box of the service.
class MessageBoxSink : public platform::MessageSink {
 public:
  MessageBoxSink(UiService& service, QWidget* parent) : service_(service), parent_(parent) {}
  void ShowMessage(const std::string& text, const std::string& detail) override {
    service_.ShowMessage(parent_, QString::fromStdString(text), QString::fromStdString(detail));
  }

 private:
  UiService& service_;
  QWidget* parent_;
};

QPushButton* GreenButton(QWidget* parent, const char* name, int width, int height) {
  auto* button = new QPushButton(parent);
  button->setObjectName(QLatin1String(name));
  button->setFixedSize(width, height);
  button->setStyleSheet(QLatin1String(kGreenButtonStyle));
  return button;
}

// The report by symbol, as duomira-cli compare --report symbols writes it, a line each.
std::vector<std::string> SymbolsReportLines(const compare::Comparison& comparison) {
  platform::MemoryTextSink text;
  compare::WriteSymbolsReport(comparison, text);
  std::vector<std::string> lines;
  for (std::string_view line : platform::SplitLines(text.Text())) lines.emplace_back(line);
  return lines;
}

QPushButton* ToolButton(QWidget* parent, const char* name) {
  auto* button = new QPushButton(parent);
  button->setObjectName(QLatin1String(name));
  return button;
}

}  // namespace

MainWindow::MainWindow(UiService& service, std::string settingsPath, std::string executablePath, QWidget* parent)
    : QWidget(parent), service_(service), settingsPath_(std::move(settingsPath)), executablePath_(std::move(executablePath)) {
  setObjectName(QStringLiteral("mainWindow"));
  const QString allFiles = QStringLiteral("All Files(*.*)|*.*");
  const QString srecFiles = FormatFilterPair("S-Record Files(*.s19;*.srec;*.mot)", image::FileFormat::kSrec);
  // The window's save buttons write these three forms only.
  saveDialogs_[image::FileFormat::kBin] = {
      true, CaseBlindNameFilters(QStringLiteral("Bin Files(*.BIN)|*.BIN|All Files(*.*)|*.*")), QStringLiteral("BIN"), {}, {}};
  saveDialogs_[image::FileFormat::kHex] = {
      true, CaseBlindNameFilters(QStringLiteral("Hex Files(*.HEX)|*.HEX|All Files(*.*)|*.*")), QStringLiteral("HEX"), {}, {}};
  saveDialogs_[image::FileFormat::kSrec] = {true, CaseBlindNameFilters(srecFiles + allFiles), QStringLiteral("SREC"), {}, {}};
  paneSaveDialog_ = {
      true, CaseBlindNameFilters(QStringLiteral("Text Files(*.txt)|*.TXT|All Files(*.*)|*.*")), QStringLiteral("txt"), {}, {}};
  csvDialog_ = {
      true, CaseBlindNameFilters(QStringLiteral("CSV Files(*.csv)|*.CSV|All Files(*.*)|*.*")), QStringLiteral("csv"), {}, {}};
  jsonDialog_ = {
      true, CaseBlindNameFilters(QStringLiteral("JSON Files(*.json)|*.JSON|All Files(*.*)|*.*")), QStringLiteral("json"), {}, {}};
  BuildControls();
  Guarded([this] {
    ReadSettings();
    ApplyLanguage();
  });
}

MainWindow::~MainWindow() {
  // No work may outlive the controls it reports to.
  background_->Cancel();
  background_->Wait();
}

void MainWindow::BuildControls() {
  QPalette colours = palette();
  colours.setColor(QPalette::Window, kBtnFace);
  setPalette(colours);
  setAutoFillBackground(true);
  setMinimumSize(kMinimumWidth, kMinimumHeight);
  move(221, 177);
  // 955×598 is the outer size of the window; the client area is what is left inside the frame.
  resize(939, 559);

  auto* body = new QHBoxLayout;
  body->setContentsMargins(0, 0, 0, 0);
  body->setSpacing(0);
  body->addWidget(BuildControlColumn());
  body->addWidget(BuildViews(), 1);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addLayout(body, 1);
  layout->addWidget(BuildFooter());
  SetTabOrder();

  // Two files dropped anywhere on the window name file 1 and file 2.
  auto* drops = new FileDropFilter([this](const QStringList& files) { SetFileNames(files); }, this, 2);
  drops->Watch(this);

  watch_ = new FileWatch(this);
  connect(watch_, &FileWatch::changed, this, [this](const QString& file) { FileChanged(file, false); });
  connect(watch_, &FileWatch::vanished, this, [this](const QString& file) { FileChanged(file, true); });
}

QWidget* MainWindow::BuildControlColumn() {
  controlColumn_ = new QScrollArea(this);
  controlColumn_->setObjectName(QStringLiteral("controlColumn"));
  controlColumn_->setFixedWidth(kColumnWidth);
  controlColumn_->setFrameShape(QFrame::NoFrame);
  controlColumn_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  controlColumn_->setWidgetResizable(true);
  auto* content = new Panel(controlColumn_, "controlColumnContent", kBtnFace, Panel::Bevel::kNone);

  block1_ = new FileBlockWidget(1, kSkyBlue, content);
  block2_ = new FileBlockWidget(2, kMoneyGreen, content);
  for (FileBlockWidget* block : {block1_, block2_}) {
    connect(block, &FileBlockWidget::pickRequested, this, [this, block] { Guarded([this, block] { PickFile(*block); }); });
    connect(block, &FileBlockWidget::pickSymbolsRequested, this,
            [this, block] { Guarded([this, block] { PickSymbolFile(*block); }); });
    connect(block, &FileBlockWidget::saveRequested, this,
            [this, block](image::FileFormat format) { SaveImageAs(*block, format); });
    connect(block, &FileBlockWidget::compareRequested, this, &MainWindow::compareImages);
    connect(block, &FileBlockWidget::filesDropped, this, &MainWindow::SetFileNames);
  }

  compareModeGroup_ = new RadioGroup(content, "compareModeGroup", QStringLiteral("当HEX文件和BIN文件对比时"),
                                     {QStringLiteral("只对比HEX用到的空间"), QStringLiteral("对比整个空间"),
                                      QStringLiteral("HEX未用空间使用填充值再对比整个空间")},
                                     1);
  compareModeGroup_->setFixedSize(353, 105);
  compareModeGroup_->SetItemIndex(0);
  compareButton_ = GreenButton(content, "compareButton", 129, 49);
  helpButton_ = GreenButton(content, "helpButton", 129, 31);
  compareOnChangeBox_ = new QCheckBox(content);
  compareOnChangeBox_->setObjectName(QStringLiteral("compareOnChangeBox"));
  lenientHexBox_ = new QCheckBox(content);
  lenientHexBox_->setObjectName(QStringLiteral("lenientHexBox"));
  texts_.Add([this] {
    compareButton_->setToolTip(Shown(shown::kCompareTip));
    helpButton_->setToolTip(Shown(shown::kHelpTip));
    compareOnChangeBox_->setText(Shown(shown::kCompareOnChange));
    compareOnChangeBox_->setToolTip(Shown(shown::kCompareOnChangeTip));
    lenientHexBox_->setText(Shown(shown::kLenientHex));
    lenientHexBox_->setToolTip(Shown(shown::kLenientHexTip));
  });
  connect(compareButton_, &QPushButton::clicked, this, &MainWindow::compareImages);
  connect(helpButton_, &QPushButton::clicked, this, &MainWindow::showHelp);

  auto* buttons = new QVBoxLayout;
  buttons->setContentsMargins(0, 8, 0, 0);
  buttons->setSpacing(15);
  buttons->addWidget(compareButton_);
  buttons->addWidget(helpButton_);
  buttons->addStretch(1);
  auto* commands = new QHBoxLayout;
  commands->setContentsMargins(8, 6, 8, 0);
  commands->setSpacing(7);
  commands->addWidget(compareModeGroup_);
  commands->addLayout(buttons);
  commands->addStretch(1);

  auto* layout = new QVBoxLayout(content);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(block1_);
  layout->addWidget(block2_);
  layout->addLayout(commands);
  layout->addSpacing(2);
  // Both options on one row, which the column has room for at the window's first size.
  auto* options = new QHBoxLayout;
  options->setContentsMargins(10, 0, 8, 0);
  options->setSpacing(16);
  options->addWidget(compareOnChangeBox_);
  options->addWidget(lenientHexBox_);
  options->addStretch(1);
  layout->addLayout(options);
  layout->addStretch(1);
  controlColumn_->setWidget(content);
  return controlColumn_;
}

QWidget* MainWindow::BuildViews() {
  QFont fixedFont(QStringLiteral("WenQuanYi Zen Hei Mono"));
  fixedFont.setPixelSize(15);
  fixedFont.setStyleHint(QFont::TypeWriter);

  auto* column = new QWidget(this);
  column->setObjectName(QStringLiteral("viewColumn"));
  // What the comparison leaves out, for both files and every view alike, above the views.
  auto* ignoreLabel = new QLabel(column);
  ignoreLabel->setObjectName(QStringLiteral("ignoreLabel"));
  ignoreEdit_ = new QLineEdit(column);
  ignoreEdit_->setObjectName(QStringLiteral("ignoreEdit"));
  texts_.Add([this, ignoreLabel] {
    ignoreLabel->setText(Shown(shown::kIgnore));
    ignoreEdit_->setToolTip(Shown(shown::kIgnoreTip));
  });
  connect(ignoreEdit_, &QLineEdit::returnPressed, this, &MainWindow::compareImages);
  auto* ignoreRow = new QHBoxLayout;
  ignoreRow->setContentsMargins(6, 3, 2, 0);
  ignoreRow->setSpacing(6);
  ignoreRow->addWidget(ignoreLabel);
  ignoreRow->addWidget(ignoreEdit_, 1);
  viewTabs_ = new QTabWidget(column);
  viewTabs_->setObjectName(QStringLiteral("viewTabs"));

  auto* reportPage = new QWidget(viewTabs_);
  reportPage->setObjectName(QStringLiteral("reportPage"));
  reportPane_ = new PaneView(reportPage);
  reportPane_->setObjectName(QStringLiteral("reportPane"));
  reportPane_->setFont(fixedFont);
  summaryLine_ = new QLabel(reportPage);
  summaryLine_->setObjectName(QStringLiteral("summaryLine"));
  summaryLine_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  // Never cut off: a line too long for the pane goes on in the next.
  summaryLine_->setWordWrap(true);
  // The algorithm of the line's checksums, by its catalogue name; CRC-32 unless chosen.
  summaryChecksumChoice_ = new QComboBox(reportPage);
  summaryChecksumChoice_->setObjectName(QStringLiteral("summaryChecksumChoice"));
  for (const checksum::Algorithm& algorithm : checksum::Algorithms()) {
    summaryChecksumChoice_->addItem(QString::fromStdString(algorithm.name()));
  }
  summaryChecksumChoice_->setCurrentText(QString::fromStdString(operations::SummaryAlgorithm("").name()));
  connect(summaryChecksumChoice_, &QComboBox::activated, this,
          [this](int index) { ChooseSummaryChecksum(summaryChecksumChoice_->itemText(index)); });
  auto* summaryRow = new QHBoxLayout();
  summaryRow->addWidget(summaryLine_, 1);
  summaryRow->addWidget(summaryChecksumChoice_, 0, Qt::AlignTop);
  auto* reportLayout = new QVBoxLayout(reportPage);
  reportLayout->setContentsMargins(0, 0, 0, 0);
  reportLayout->setSpacing(2);
  reportLayout->addWidget(reportPane_, 1);
  reportLayout->addLayout(summaryRow);
  viewTabs_->addTab(reportPage, QString());
  connect(reportPane_, &PaneView::saveAsRequested, this, [this] { Guarded([this] { SavePaneAs(*reportPane_); }); });
  connect(reportPane_, &PaneView::exportCsvRequested, this, [this] { Guarded([this] { ExportReport(ExportForm::kCsv); }); });
  connect(reportPane_, &PaneView::exportJsonRequested, this, [this] { Guarded([this] { ExportReport(ExportForm::kJson); }); });
  connect(reportPane_, &PaneView::lineActivated, this, [this](std::size_t line) { ShowDifferenceAtLine(line); });

  auto* sidePage = new QWidget(viewTabs_);
  sidePage->setObjectName(QStringLiteral("sideBySidePage"));
  previousButton_ = ToolButton(sidePage, "previousDifferenceButton");
  nextButton_ = ToolButton(sidePage, "nextDifferenceButton");
  goToButton_ = ToolButton(sidePage, "goToAddressButton");
  positionLabel_ = new QLabel(sidePage);
  positionLabel_->setObjectName(QStringLiteral("positionLabel"));
  auto* ascii = new QCheckBox(QStringLiteral("ASCII"), sidePage);
  ascii->setObjectName(QStringLiteral("asciiColumnsBox"));
  ascii->setChecked(true);
  sideBySideView_ = new SideBySideView(sidePage);
  sideBySideView_->setObjectName(QStringLiteral("sideBySideView"));
  sideBySideView_->setFont(fixedFont);
  auto* tools = new QWidget(sidePage);
  auto* toolsLayout = new FlowLayout(tools);
  toolsLayout->AddWidget(previousButton_);
  toolsLayout->AddWidget(nextButton_);
  toolsLayout->AddWidget(goToButton_);
  toolsLayout->AddWidget(positionLabel_, true);
  toolsLayout->AddWidget(ascii);
  auto* sideLayout = new QVBoxLayout(sidePage);
  sideLayout->setContentsMargins(2, 2, 2, 2);
  sideLayout->addWidget(tools);
  sideLayout->addWidget(sideBySideView_, 1);
  viewTabs_->addTab(sidePage, QString());

  // The report by symbol of the last comparison, as the command line's symbols report.
  auto* symbolsPage = new QWidget(viewTabs_);
  symbolsPage->setObjectName(QStringLiteral("symbolsPage"));
  symbolsPane_ = new PaneView(symbolsPage);
  symbolsPane_->setObjectName(QStringLiteral("symbolsPane"));
  symbolsPane_->setFont(fixedFont);
  auto* symbolsLayout = new QVBoxLayout(symbolsPage);
  symbolsLayout->setContentsMargins(0, 0, 0, 0);
  symbolsLayout->addWidget(symbolsPane_);
  viewTabs_->addTab(symbolsPage, QString());
  connect(symbolsPane_, &PaneView::saveAsRequested, this, [this] { Guarded([this] { SavePaneAs(*symbolsPane_); }); });

  texts_.Add([this, ascii] {
    viewTabs_->setTabText(0, Shown(shown::kListTab));
    viewTabs_->setTabText(1, Shown(shown::kSideBySideTab));
    viewTabs_->setTabText(2, Shown(shown::kSymbolsTab));
    previousButton_->setText(Shown(shown::kPrevious));
    previousButton_->setToolTip(Shown(shown::kPreviousTip));
    nextButton_->setText(Shown(shown::kNext));
    nextButton_->setToolTip(Shown(shown::kNextTip));
    goToButton_->setText(Shown(shown::kGoTo));
    goToButton_->setToolTip(Shown(shown::kGoToTip));
    ascii->setToolTip(Shown(shown::kAsciiTip));
  });
  connect(previousButton_, &QPushButton::clicked, this, &MainWindow::previousDifference);
  connect(nextButton_, &QPushButton::clicked, this, &MainWindow::nextDifference);
  connect(goToButton_, &QPushButton::clicked, this, &MainWindow::goToAddress);
  connect(ascii, &QCheckBox::toggled, sideBySideView_, &SideBySideView::SetAsciiShown);
  connect(sideBySideView_, &SideBySideView::positionChanged, this, &MainWindow::UpdatePosition);
  UpdatePosition();

  const auto shortcut = [this](const QKeySequence& keys, void (MainWindow::*slot)()) {
    auto* key = new QShortcut(keys, this);
    connect(key, &QShortcut::activated, this, slot);
  };
  shortcut(QKeySequence(Qt::Key_F3), &MainWindow::nextDifference);
  shortcut(QKeySequence(Qt::SHIFT | Qt::Key_F3), &MainWindow::previousDifference);
  shortcut(QKeySequence(Qt::CTRL | Qt::Key_G), &MainWindow::goToAddress);

  // Notes about the compared files, under both views.
  notices_ = new NoticeArea(column);
  connect(notices_, &NoticeArea::actionClicked, this, [this] { Compare(Trigger::kFileChange); });

  auto* layout = new QVBoxLayout(column);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  layout->addLayout(ignoreRow);
  layout->addWidget(viewTabs_, 1);
  layout->addWidget(notices_);
  return column;
}

QWidget* MainWindow::BuildFooter() {
  linkBar_ = new Panel(this, "linkBar", kBtnFace, Panel::Bevel::kLowered);
  linkBar_->setFixedHeight(kLinkBarHeight);
  homepageLabel_ = new ClickableLabel(linkBar_);
  homepageLabel_->setObjectName(QStringLiteral("homepageLabel"));
  homepageLabel_->setCursor(Qt::PointingHandCursor);
  QPalette linkColours = homepageLabel_->palette();
  linkColours.setColor(QPalette::WindowText, Qt::blue);
  homepageLabel_->setPalette(linkColours);
  connect(homepageLabel_, &ClickableLabel::clicked, this, &MainWindow::openHomepage);

  // A language is named in its own language, so that its readers find it.
  languageChoice_ = new QComboBox(linkBar_);
  languageChoice_->setObjectName(QStringLiteral("languageChoice"));
  languageChoice_->setFixedHeight(kLinkBarHeight - 2);
  languageChoice_->addItem(QString(), QString());
  languageChoice_->addItem(QStringLiteral("中文"), QString::fromUtf8(texts::LanguageCode(texts::Language::kChinese).data()));
  languageChoice_->addItem(QStringLiteral("English"), QString::fromUtf8(texts::LanguageCode(texts::Language::kEnglish).data()));
  connect(languageChoice_, &QComboBox::activated, this,
          [this](int index) { ChooseLanguage(languageChoice_->itemData(index).toString()); });

  progressBar_ = new QProgressBar(linkBar_);
  progressBar_->setObjectName(QStringLiteral("progressBar"));
  progressBar_->setTextVisible(false);
  progressBar_->setFixedSize(200, 15);
  cancelButton_ = new QPushButton(linkBar_);
  cancelButton_->setObjectName(QStringLiteral("cancelButton"));
  texts_.Add([this] {
    languageChoice_->setItemText(0, Shown(shown::kSystemLanguage));
    languageChoice_->setToolTip(Shown(shown::kLanguageTip));
    cancelButton_->setText(Shown(shown::kCancel));
    cancelButton_->setToolTip(Shown(shown::kCancelTip));
  });
  background_ = new BackgroundWork(progressBar_, cancelButton_, this);
  connect(background_, &BackgroundWork::busyChanged, this, [this](bool busy) {
    SetCommandsEnabled(!busy);
    // A file changed meanwhile: compare again after whatever ends the work has run.
    if (!busy && compareWhenIdle_) QTimer::singleShot(0, this, [this] { Compare(Trigger::kFileChange); });
  });

  auto* layout = new QHBoxLayout(linkBar_);
  layout->setContentsMargins(8, 0, 2, 0);
  layout->setSpacing(8);
  layout->addWidget(homepageLabel_);
  layout->addStretch(1);
  layout->addWidget(progressBar_);
  layout->addWidget(cancelButton_);
  layout->addWidget(languageChoice_);
  return linkBar_;
}

void MainWindow::SetTabOrder() {
  QWidget* previous = nullptr;
  const auto next = [&previous](QWidget* widget) {
    if (previous != nullptr) setTabOrder(previous, widget);
    previous = widget;
  };
  for (const FileBlockWidget* block : {block1_, block2_}) {
    for (QWidget* control : block->TabOrder()) next(control);
  }
  for (QWidget* item : compareModeGroup_->findChildren<QWidget*>()) next(item);
  next(compareButton_);
  next(helpButton_);
  next(compareOnChangeBox_);
  next(lenientHexBox_);
  next(ignoreEdit_);
  next(viewTabs_);
  next(reportPane_);
  next(previousButton_);
  next(nextButton_);
  next(goToButton_);
  next(sideBySideView_);
  next(symbolsPane_);
  next(languageChoice_);
}

template <class Command>
void MainWindow::Guarded(Command&& command) {
  try {
    command();
  } catch (...) {
    service_.ShowException(this, QString::fromStdString(platform::MessageForCurrentException()));
  }
}

void MainWindow::ApplyLanguage() {
  texts_.Apply();
  block1_->ApplyTexts();
  block2_->ApplyTexts();
  setWindowTitle(QString::fromStdString(DescrambledCaption()));
  UpdatePosition();
  sideBySideView_->viewport()->update();
  notices_->Retranslate();
  ApplyInterfaceTexts();
}

void MainWindow::ApplyInterfaceTexts() {
  const std::int32_t entry = texts::CurrentLanguage() == texts::Language::kEnglish ? package::kEnglishInterfaceTextsEntry
                                                                                   : package::kInterfaceTextsEntry;
  const package::TextTable table = package::LoadInterfaceTexts(executablePath_, entry);
  // The table is GBK; a key it lacks gives the empty text, which replaces the old one too.
  const auto text = [&table](std::string_view key) { return QString::fromStdString(platform::GbkToUtf8(table.Values(key))); };
  block1_->ApplyCaptions(text);
  block2_->ApplyCaptions(text);
  compareButton_->setText(text(package::kCompareKey));
  helpButton_->setText(text(package::kHelpKey));
  compareModeGroup_->setTitle(text(package::kCompareCaptionKey));
  compareModeGroup_->SetItemText(0, text(package::kCompareString0Key));
  compareModeGroup_->SetItemText(1, text(package::kCompareString1Key));
  compareModeGroup_->SetItemText(2, text(package::kCompareString2Key));
  homepageLabel_->setText(text(package::kDisAsmInfoKey));
  homepageLink_ = text(package::kDisAsmUrlKey);
}

void MainWindow::ChooseLanguage(const QString& code) {
  if (Busy()) return;
  UseLanguage(WindowLanguage(code.toStdString()));
  Guarded([this] { ApplyLanguage(); });
  // The pane's lines and the summary, made again in the new language.
  const std::size_t top = reportPane_->TopLine();
  reportPane_->Clear();
  for (const auto& part : paneParts_) part();
  reportPane_->ScrollToLine(top);
  RemakeSummaryLine(true);
}

void MainWindow::ChooseSummaryChecksum(const QString& name) {
  if (Busy()) return;
  summaryChecksumChoice_->setCurrentText(QString::fromStdString(operations::SummaryAlgorithm(name.toStdString()).name()));
  RemakeSummaryLine();
}

void MainWindow::RemakeSummaryLine(bool withSymbolsReport) {
  if (!summarized_) return;
  auto summary = std::make_shared<std::string>();
  auto symbolsReport = std::make_shared<std::optional<std::vector<std::string>>>();
  RunInBackground(
      [comparison = summarized_, summary, symbolsReport, withSymbolsReport,
       algorithm = operations::SummaryAlgorithm(summaryChecksumChoice_->currentText().toStdString())] {
        *summary = operations::SummaryLine(*comparison, algorithm);
        if (withSymbolsReport) *symbolsReport = SymbolsReportLines(*comparison);
      },
      [this, summary, symbolsReport] {
        summaryLine_->setText(QString::fromStdString(*summary));
        if (*symbolsReport) symbolsPane_->ReplaceWithText(std::move(**symbolsReport));
      });
}

void MainWindow::FillPane(std::function<void()> part, bool replaces) {
  if (replaces) paneParts_.clear();
  part();
  paneParts_.push_back(std::move(part));
}

void MainWindow::ReadSettings() {
  const settings::WindowSettings stored = settings::ReadSettings(settingsPath_);
  block1_->Restore(stored.blocks[0]);
  block2_->Restore(stored.blocks[1]);
  compareModeGroup_->SetItemIndex(stored.compare);
  // A place that no screen shows any more (a screen that was unplugged) is not restored.
  if (QGuiApplication::screenAt(QPoint(stored.left, stored.top)) != nullptr) move(stored.left, stored.top);
  if (stored.width > 0 && stored.height > 0) resize(stored.width, stored.height);
  viewTabs_->setCurrentIndex(std::clamp(stored.view, 0, viewTabs_->count() - 1));
  compareOnChangeBox_->setChecked(stored.compareOnChange);
  lenientHexBox_->setChecked(stored.lenientHex);
  languageChoice_->setCurrentIndex(std::max(0, languageChoice_->findData(QString::fromStdString(stored.language))));
  UseLanguage(WindowLanguage(stored.language));
  summaryChecksumChoice_->setCurrentText(QString::fromStdString(operations::SummaryAlgorithm(stored.summaryChecksum).name()));
  ignoreEdit_->setText(QString::fromStdString(stored.ignore));
}

void MainWindow::WriteSettings() {
  settings::WindowSettings stored;
  stored.blocks = {block1_->Stored(), block2_->Stored()};
  stored.compare = compareModeGroup_->ItemIndex();
  stored.left = pos().x();
  stored.top = pos().y();
  stored.width = width();
  stored.height = height();
  stored.view = viewTabs_->currentIndex();
  stored.language = languageChoice_->currentData().toString().toStdString();
  stored.compareOnChange = compareOnChangeBox_->isChecked();
  stored.lenientHex = lenientHexBox_->isChecked();
  stored.summaryChecksum = summaryChecksumChoice_->currentText().toStdString();
  stored.ignore = ignoreEdit_->text().toStdString();
  settings::WriteSettings(settingsPath_, stored);
}

void MainWindow::SetFileNames(const QStringList& names) {
  FileBlockWidget* const blocks[] = {block1_, block2_};
  for (qsizetype i = 0; i < std::min<qsizetype>(names.size(), 2); ++i) blocks[i]->SetFileName(names[i]);
}

void MainWindow::closeEvent(QCloseEvent* event) {
  background_->Cancel();
  background_->Wait();
  // Settings that cannot be written are reported, but never keep the window open: the
  // user could not close it at all.
  Guarded([this] { WriteSettings(); });
  event->accept();
}

bool MainWindow::Busy() const { return background_->Busy(); }

void MainWindow::SetCommandsEnabled(bool enabled) {
  for (QWidget* command :
       {static_cast<QWidget*>(compareButton_), static_cast<QWidget*>(helpButton_), static_cast<QWidget*>(languageChoice_)}) {
    command->setEnabled(enabled);
  }
  block1_->SetSavesEnabled(enabled);
  block2_->SetSavesEnabled(enabled);
  reportPane_->SetExportEnabled(enabled && comparison_ != nullptr);
}

void MainWindow::RunInBackground(std::function<void()> work, std::function<void()> done) {
  if (Busy()) return;
  background_->Start(std::move(work), [this, done = std::move(done)](const BackgroundWork::Outcome& outcome) {
    if (outcome.error) {
      service_.ShowException(this, QString::fromStdString(*outcome.error));
    } else if (!outcome.cancelled && done) {
      Guarded(done);
    }
  });
}

void MainWindow::PickFile(FileBlockWidget& block) {
  FileDialogState& dialog = block.OpenDialog();
  dialog.folder = block.Folder();
  const std::optional<QString> chosen = service_.RunFileDialog(this, dialog);
  if (!chosen) return;
  dialog.lastFileName = *chosen;
  block.SetFileName(*chosen);
}

void MainWindow::PickSymbolFile(FileBlockWidget& block) {
  FileDialogState& dialog = block.SymbolsDialog();
  // The build's ELF file usually lies beside its HEX or BIN file.
  const QString symbols = QString::fromStdString(block.SymbolFile());
  dialog.folder = symbols.isEmpty() ? block.Folder() : QFileInfo(symbols).absolutePath();
  const std::optional<QString> chosen = service_.RunFileDialog(this, dialog);
  if (!chosen) return;
  dialog.lastFileName = *chosen;
  block.SetSymbolFile(*chosen);
}

void MainWindow::SaveImageAs(FileBlockWidget& block, image::FileFormat format) {
  if (Busy()) return;
  const operations::InputBlock inputs = InputsOf(block);
  const operations::BinStart start = block.BinStart();
  const QString folder = block.Folder();
  // The image lives until its file is written, on the worker thread as well.
  auto image = std::make_shared<std::optional<image::LoadedImage>>();
  auto messages = std::make_shared<platform::RecordingMessageSink>();
  RunInBackground([inputs, image, messages] { *image = operations::LoadInputBlock(inputs, *messages); },
                  [this, image, messages, format, start, folder, label = inputs.file.label] {
                    MessageBoxSink boxes(service_, this);
                    messages->TellTo(boxes);
                    if (!*image) return;
                    ShowWarnings({(*image)->warnings}, {});
                    std::uint32_t binBase = 0;
                    if (format == image::FileFormat::kBin) {
                      MessageBoxSink sink(service_, this);
                      const std::optional<std::uint32_t> base = operations::ChooseBinBase(**image, label, start, sink);
                      if (!base) return;
                      binBase = *base;
                    }
                    FileDialogState& dialog = saveDialogs_.at(format);
                    dialog.folder = folder;
                    const std::optional<QString> chosen = service_.RunFileDialog(this, dialog);
                    if (!chosen) return;
                    dialog.lastFileName = *chosen;
                    const std::string target = chosen->toStdString();
                    RunInBackground([image, target, format, binBase] { operations::SaveImage(**image, target, format, binBase); },
                                    {});
                  });
}

operations::InputBlock MainWindow::InputsOf(const FileBlockWidget& block) const {
  operations::InputBlock inputs = block.Inputs();
  inputs.file.options.lenientHex = lenientHexBox_->isChecked();
  return inputs;
}

void MainWindow::compareImages() { Compare(Trigger::kUser); }

void MainWindow::Compare(Trigger trigger) {
  if (Busy()) {
    compareWhenIdle_ = compareWhenIdle_ || trigger == Trigger::kFileChange;
    return;
  }
  compareWhenIdle_ = false;
  const operations::InputBlock inputs1 = InputsOf(*block1_);
  const operations::InputBlock inputs2 = InputsOf(*block2_);
  const compare::CompareMode mode = compare::CompareModeFromIndex(compareModeGroup_->ItemIndex());
  const operations::CompareRequest request{compare::ReportDetail::kLines, block1_->SymbolFile(), block2_->SymbolFile(),
                                           operations::RangeTextsOfList(ignoreEdit_->text().toStdString())};
  // The files are watched from now on, as they are when they are read.
  comparedFiles_ = {};
  for (const image::FileBlock* inputs : {&inputs1.file, &inputs2.file}) {
    comparedFiles_ << (inputs->fileName.empty() ? QString()
                                                : QFileInfo(QString::fromStdString(inputs->fileName)).absoluteFilePath());
  }
  watch_->Watch(comparedFiles_);
  if (trigger == Trigger::kUser) {
    summaryLine_->clear();
    summarized_.reset();
    notices_->Clear();
  }
  const SideBySideView::Place place = sideBySideView_->CurrentPlace();
  const std::size_t topLine = reportPane_->TopLine();
  auto compared = std::make_shared<std::optional<compare::Comparison>>();
  auto summary = std::make_shared<std::string>();
  auto symbolsReport = std::make_shared<std::vector<std::string>>();
  auto messages = std::make_shared<platform::RecordingMessageSink>();
  RunInBackground(
      [inputs1, inputs2, mode, request, compared, summary, symbolsReport, messages,
       algorithm = operations::SummaryAlgorithm(summaryChecksumChoice_->currentText().toStdString())] {
        *compared = operations::CompareFileBlocks(inputs1, inputs2, mode, *messages, request);
        if (!*compared) return;
        *summary = operations::SummaryLine(**compared, algorithm);
        *symbolsReport = SymbolsReportLines(**compared);
      },
      [this, trigger, compared, summary, symbolsReport, messages, place, topLine] {
        if (trigger == Trigger::kUser) {
          MessageBoxSink boxes(service_, this);
          messages->TellTo(boxes);
        } else if (!messages->messages.empty()) {
          // Told once, under the views: the next change of the file tries again.
          QStringList lines;
          for (const auto& [text, detail] : messages->messages) {
            lines << QString::fromStdString(text);
            if (!detail.empty()) lines << QString::fromStdString(detail);
          }
          notices_->Show([lines] { return NoticeArea::Note{lines, {}}; });
        }
        if (!*compared) return;
        const std::vector<image::FileWarning> warnings1 = (*compared)->warnings1;
        const std::vector<image::FileWarning> warnings2 = (*compared)->warnings2;
        ShowComparison(std::make_shared<const compare::Comparison>(std::move(**compared)), *summary, std::move(*symbolsReport));
        const texts::Text* comparedAgain = nullptr;
        if (trigger == Trigger::kFileChange) {
          sideBySideView_->RestorePlace(place);
          reportPane_->ScrollToLine(topLine);
          comparedAgain = changed_ != nullptr ? changed_ : &texts::kFile1Label;
        }
        ShowWarnings({warnings1, warnings2}, comparedAgain);
      });
}

void MainWindow::ShowWarnings(std::vector<std::vector<image::FileWarning>> warnings, const texts::Text* comparedAgain) {
  // The doubts of the loads, one line each as the command line prints them; after a
  // comparison that a changed file started, the note says so first.
  QStringList lines;
  for (const auto& ofOneFile : warnings) {
    for (const image::FileWarning& warning : ofOneFile) {
      lines << QString::fromStdString(image::DetailLine(warning.fileName, warning.warning));
    }
  }
  if (comparedAgain == nullptr && lines.isEmpty()) return;
  notices_->Show([lines, comparedAgain] {
    QStringList shownLines;
    if (comparedAgain != nullptr) shownLines << QString::fromStdString(texts::Fill(shown::kComparedAgain, {*comparedAgain}));
    return NoticeArea::Note{shownLines + lines, {}};
  });
}

void MainWindow::ShowComparison(std::shared_ptr<const compare::Comparison> comparison, const std::string& summary,
                                std::vector<std::string> symbolsReport) {
  comparison_ = std::move(comparison);
  // Without a common address the pane keeps its text and only the range lines follow; what
  // was ignored is told last, as the lines report tells it.
  const bool replaces = comparison_->report.HasCommonAddress();
  FillPane(
      [this, comparison = comparison_, replaces] {
        if (replaces) reportPane_->ReplaceWithReport({comparison, &comparison->report});
        for (std::string& line : comparison->report.RangeLines()) reportPane_->AppendLine(std::move(line));
        for (std::string& line : comparison->report.IgnoredLines()) reportPane_->AppendLine(std::move(line));
      },
      replaces);
  symbolsPane_->ReplaceWithText(std::move(symbolsReport));
  reportPane_->SetExportEnabled(true);
  summaryLine_->setText(QString::fromStdString(summary));
  summarized_ = comparison_;
  sideBySideView_->SetComparison(comparison_);
}

void MainWindow::FileChanged(const QString& file, bool gone) {
  // Whose file it is: file 1's where both blocks name it.
  changed_ = comparedFiles_.value(0) != file && comparedFiles_.value(1) == file ? &texts::kFile2Label : &texts::kFile1Label;
  const auto note = [label = changed_, file](const texts::Text& pattern) {
    return QString::fromStdString(texts::Fill(pattern, {*label, QDir::toNativeSeparators(file).toStdString()}));
  };
  if (gone) {
    notices_->Show([note] { return NoticeArea::Note{{note(shown::kFileGone)}, {}}; });
  } else if (compareOnChangeBox_->isChecked()) {
    Compare(Trigger::kFileChange);
  } else {
    notices_->Show([note] { return NoticeArea::Note{{note(shown::kFileChanged)}, Shown(shown::kCompareAgain)}; });
  }
}

void MainWindow::showHelp() {
  if (Busy()) return;
  comparison_.reset();
  reportPane_->SetExportEnabled(false);
  FillPane([this] { reportPane_->ReplaceWithText(HelpLines(texts::CurrentLanguage())); }, true);
}

void MainWindow::openHomepage() {
  Guarded([this] { service_.OpenUrl(homepageLink_); });
}

void MainWindow::ExportReport(ExportForm form) {
  if (!comparison_ || Busy()) return;
  FileDialogState& dialog = form == ExportForm::kCsv ? csvDialog_ : jsonDialog_;
  const std::optional<QString> chosen = service_.RunFileDialog(this, dialog);
  if (!chosen) return;
  dialog.lastFileName = *chosen;
  RunInBackground(
      [comparison = comparison_, form, target = chosen->toStdString()] {
        platform::ReplaceFileText(target, [&comparison, form](platform::TextSink& text) {
          if (form == ExportForm::kCsv) {
            // With symbols, each line names its place in both builds, as the command line's CSV does.
            const compare::BuildSymbols symbols = comparison->Symbols();
            compare::WriteCsvReport(comparison->report, text, std::nullopt, &symbols);
          } else {
            compare::WriteJsonReport(*comparison, text, true);
          }
        });
      },
      {});
}

void MainWindow::SavePaneAs(const PaneView& pane) {
  if (Busy()) return;
  const std::optional<QString> chosen = service_.RunFileDialog(this, paneSaveDialog_);
  if (!chosen) return;
  paneSaveDialog_.lastFileName = *chosen;
  // The lines are made as they are written, on the worker thread: a report of millions of
  // lines is never held whole as text. The copy shares the report and copies only the few
  // text lines after it.
  RunInBackground(
      [content = pane.content(), target = chosen->toStdString()] {
        platform::ReplaceFileText(target, [&content](platform::TextSink& text) {
          content.ForEachLine(0, content.LineCount(), [&text](std::string_view line) {
            char* out = text.Reserve(line.size() + 2);
            std::memcpy(out, line.data(), line.size());
            out[line.size()] = '\r';
            out[line.size() + 1] = '\n';
            text.Commit(out + line.size() + 2);
          });
        });
      },
      {});
}

void MainWindow::ShowDifferenceAtLine(std::size_t line) {
  // Only a line of the report the pane shows names a difference; line 0 is the header.
  if (!comparison_ || reportPane_->content().Report() != &comparison_->report) return;
  if (line == 0 || line > comparison_->report.DifferenceCount()) return;
  ShowSideBySide();
  sideBySideView_->GoToAddress(comparison_->report.At(line - 1).address);
}

void MainWindow::ShowSideBySide() {
  viewTabs_->setCurrentWidget(sideBySideView_->parentWidget());
  sideBySideView_->setFocus();
}

void MainWindow::nextDifference() {
  ShowSideBySide();
  sideBySideView_->NextDifference();
}

void MainWindow::previousDifference() {
  ShowSideBySide();
  sideBySideView_->PreviousDifference();
}

void MainWindow::goToAddress() {
  ShowSideBySide();
  if (!sideBySideView_->HasComparison()) return;
  const std::optional<std::uint32_t> marked = sideBySideView_->MarkedAddress();
  const std::optional<QString> answer =
      service_.AskText(this, Shown(shown::kGoToTitle), Shown(shown::kGoToPrompt),
                       marked ? QString::fromStdString(image::FormatAddress(*marked)) : QString());
  if (!answer) return;
  const std::optional<std::uint32_t> address = image::ParseAddress(answer->trimmed().toStdString());
  if (!address) {
    service_.ShowMessage(this, Shown(shown::kBadAddress), QString());
    return;
  }
  sideBySideView_->GoToAddress(*address);
}

void MainWindow::UpdatePosition() { positionLabel_->setText(sideBySideView_->PositionText()); }

}  // namespace duomira::app
