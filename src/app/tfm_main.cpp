/*
 * The program's main window. It holds two file blocks of name, format, fill, base and save
 * buttons, a compare mode group with compare and help buttons, a text pane for reports, a summary
 * line and a link bar. Most controls sit at fixed pixel positions; resizeEvent places the left
 * column, the pane, the summary line and the link bar. Each button slot runs its work through
 * Guarded, so an exception becomes a message box instead of leaving the slot. Every action reads
 * the block's fields afresh through Inputs. Settings are read once at construction and written on
 * close, and the interface-text table then replaces the buttons' and the group's texts.
 */
#include "app/tfm_main.h"

#include <QCloseEvent>
#include <QLabel>
#include <cassert>

#include "app/caption_text.h"
#include "app/clickable_label.h"
#include "app/file_drop_filter.h"
#include "app/help_text.h"
#include "app/name_filters.h"
#include "app/pane_view.h"
#include "app/panel.h"
#include "app/radio_group.h"
#include "image/block_messages.h"
#include "compare/csv_report.h"
#include "compare/json_report.h"
#include "compare/summary_report.h"
#include "image/format_table.h"
#include "operations/compare_blocks.h"
#include "operations/save_image.h"
#include "package/interface_texts.h"
#include "platform/block_text_sink.h"
#include "platform/error_message.h"
#include "platform/file_replace.h"
#include "platform/gbk.h"
#include "platform/message_sink.h"
#include "settings/settings.h"

namespace duomira::app {
namespace {

// The colours of the window, as the classic desktop palette names them.
const QColor kBtnFace(0xF0, 0xF0, 0xF0);
const QColor kSkyBlue(0xA6, 0xCA, 0xF0);
const QColor kMoneyGreen(0xC0, 0xDC, 0xC0);
const QColor kLime(0x00, 0xFF, 0x00);

// This is the width of the left column; the report pane takes the rest of the window.
constexpr int kPanel1Width = 505;
// This is each file block's height; block 2 starts at this top, right under block 1.
constexpr int kBlockHeight = 209;
constexpr int kLinkPanelHeight = 25;
constexpr int kSummaryLineHeight = 22;

// Hands the loader's messages to the message box of the service.
class MessageBoxSink : public platform::MessageSink {
 public:
  // The sink holds a reference to the service and is made on the stack for each call, so it never
  // outlives the call.
  MessageBoxSink(UiService& service, QWidget* parent) : service_(service), parent_(parent) {}
  void ShowMessage(const std::string& text, const std::string& detail) override {
    service_.ShowMessage(parent_, QString::fromStdString(text), QString::fromStdString(detail));
  }

 private:
  UiService& service_;
  QWidget* parent_;
};

// A description and the patterns of a format's extensions, as CaseBlindNameFilters takes them.
QString FilterOf(const char* description, image::FileFormat format) {
  // The result is the description, the extension patterns, and a trailing bar that separates it
  // from the next pair once the pairs are concatenated.
  return QString::fromUtf8(description) + QLatin1Char('|') + QString::fromStdString(image::ExtensionPatterns(format)) +
         QLatin1Char('|');
}

// The window's format items: by extension, then every format of the table.
QStringList FormatItems() {
  // The first item, index 0, stands for choosing by extension, so table entry i becomes index i +
  // 1.
  QStringList items{QStringLiteral("默认")};
  for (const image::FormatEntry& entry : image::Formats()) {
    items << QString::fromUtf8(entry.caption.data(), static_cast<qsizetype>(entry.caption.size()));
  }
  return items;
}

QFont BlockHeadingFont(const QFont& base) {
  QFont font = base;
  font.setPixelSize(24);
  font.setBold(true);
  return font;
}

template <class Widget>
Widget* Place(Widget* widget, const char* name, int left, int top, int width, int height) {
  // Each widget gets a name and fixed geometry, and the typed pointer is returned so the caller
  // can keep it.
  widget->setObjectName(QLatin1String(name));
  widget->setGeometry(left, top, width, height);
  return widget;
}

QLabel* PlaceLabel(QWidget* parent, const char* name, const QString& text, int left, int top) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QLatin1String(name));
  label->move(left, top);
  // The label is sized to its text.
  label->adjustSize();
  return label;
}

QPushButton* ColouredButton(QWidget* parent, const char* name, int left, int top, int width, int height) {
  auto* button = Place(new QPushButton(parent), name, left, top, width, height);
  QPalette colours = button->palette();
  colours.setColor(QPalette::Button, kLime);
  button->setPalette(colours);
  return button;
}

}  // namespace

TfmMain::TfmMain(UiService& service, std::string settingsPath, std::string executablePath, QWidget* parent)
    : QWidget(parent),
      service_(service),
      settingsPath_(std::move(settingsPath)),
      executablePath_(std::move(executablePath)) {
  setObjectName(QStringLiteral("fmMain"));
  // The filters are written as description|pattern pairs, which CaseBlindNameFilters splits.
  const QString allFiles = QStringLiteral("All Files(*.*)|*.*");
  const QString srecFiles = FilterOf("S-Record Files(*.s19;*.srec;*.mot)", image::FileFormat::kSrec);
  const QStringList openFilters =
      CaseBlindNameFilters(FilterOf("Hex Files(*.Hex)", image::FileFormat::kHex) + FilterOf("Bin Files(*.Bin)", image::FileFormat::kBin) +
                           srecFiles + FilterOf("ELF Files(*.elf;*.axf;*.out)", image::FileFormat::kElf) + allFiles);
  // Both open dialogs share the filters, but each keeps its own last file.
  OpenDialog1.nameFilters = OpenDialog2.nameFilters = openFilters;
  SaveDialog1 = {true, CaseBlindNameFilters(QStringLiteral("Bin Files(*.BIN)|*.BIN|All Files(*.*)|*.*")), QStringLiteral("BIN"), {}};
  SaveDialog2 = {true, CaseBlindNameFilters(QStringLiteral("Hex Files(*.HEX)|*.HEX|All Files(*.*)|*.*")), QStringLiteral("HEX"), {}};
  srecSaveDialog_ = {true, CaseBlindNameFilters(srecFiles + allFiles), QStringLiteral("SREC"), {}};
  paneSaveDialog_ = {true, CaseBlindNameFilters(QStringLiteral("Text Files(*.txt)|*.TXT|All Files(*.*)|*.*")), QStringLiteral("txt"), {}};
  csvDialog_ = {true, CaseBlindNameFilters(QStringLiteral("CSV Files(*.csv)|*.CSV|All Files(*.*)|*.*")), QStringLiteral("csv"), {}};
  jsonDialog_ = {true, CaseBlindNameFilters(QStringLiteral("JSON Files(*.json)|*.JSON|All Files(*.*)|*.*")), QStringLiteral("json"), {}};
  // The controls must exist before FormCreate, which fills them from the settings and sets their
  // texts.
  BuildControls();
  // A failure to read the settings or the texts shows a message, and the window is still built.
  Guarded([this] { FormCreate(); });
}

void TfmMain::BuildControls() {
  QPalette colours = palette();
  colours.setColor(QPalette::Window, kBtnFace);
  setPalette(colours);
  setAutoFillBackground(true);
  move(221, 177);
  // 955×598 is the outer size of the window; the client area is what is left inside the frame.
  resize(939, 559);

  // Panel1 holds both blocks and the compare controls; resizeEvent sets its geometry.
  Panel1 = new Panel(this, "Panel1", kBtnFace, Panel::Bevel::kNone);
  // The two blocks differ only in label, colour, top, widget names and slots; block 2's top is
  // kBlockHeight.
  block1_ = BuildFileBlock({image::kFile1Label, kSkyBlue, 0, "Panel4", "Panel5", "Label6", "Label4", "edFile1", "Button4",
                            "rgFormat1", "Label5", "edFill1", "baseLabel1", "edBase1", "fromLowest1", "Button5",
                            "Button6", "saveSrec1", &TfmMain::Button4Click, &TfmMain::Button5Click, &TfmMain::Button6Click,
                            &TfmMain::SaveSrec1Click});
  block2_ = BuildFileBlock({image::kFile2Label, kMoneyGreen, kBlockHeight, "Panel2", "Panel3", "Label1", "Label2", "edFile2",
                            "Button1", "rgFormat2", "Label3", "edFill2", "baseLabel2", "edBase2", "fromLowest2",
                            "Button2", "Button3", "saveSrec2", &TfmMain::Button1Click, &TfmMain::Button2Click,
                            &TfmMain::Button3Click, &TfmMain::SaveSrec2Click});

  rgCompare = Place(new RadioGroup(Panel1, "rgCompare", QStringLiteral("当HEX文件和BIN文件对比时"),
                                   {QStringLiteral("只对比HEX用到的空间"), QStringLiteral("对比整个空间"),
                                    QStringLiteral("HEX未用空间使用填充值再对比整个空间")},
                                   1),
                    "rgCompare", 8, 424, 353, 105);
  // The first item stays selected until ReadSettings replaces it.
  rgCompare->SetItemIndex(0);
  RzBitBtn1 = ColouredButton(Panel1, "RzBitBtn1", 368, 432, 129, 49);
  RzBitBtn2 = ColouredButton(Panel1, "RzBitBtn2", 368, 496, 129, 31);
  connect(RzBitBtn1, &QPushButton::clicked, this, &TfmMain::RzBitBtn1Click);
  connect(RzBitBtn2, &QPushButton::clicked, this, &TfmMain::RzBitBtn2Click);

  RichEdit1 = new PaneView(this);
  RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
  QFont paneFont(QStringLiteral("WenQuanYi Zen Hei Mono"));
  paneFont.setPixelSize(15);
  paneFont.setStyleHint(QFont::TypeWriter);
  RichEdit1->setFont(paneFont);
  // The pane's requests run through Guarded like the buttons.
  connect(RichEdit1, &PaneView::saveAsRequested, this, [this] { Guarded([this] { SavePaneAs(); }); });
  connect(RichEdit1, &PaneView::exportCsvRequested, this, [this] { Guarded([this] { ExportReport(ExportForm::kCsv); }); });
  connect(RichEdit1, &PaneView::exportJsonRequested, this, [this] { Guarded([this] { ExportReport(ExportForm::kJson); }); });
  summaryLine_ = new QLabel(this);
  summaryLine_->setObjectName(QStringLiteral("summaryLine"));
  // The summary line can be selected for copying but not edited.
  summaryLine_->setTextInteractionFlags(Qt::TextSelectableByMouse);

  Panel6 = new Panel(this, "Panel6", kBtnFace, Panel::Bevel::kLowered);
  Panel6->setCursor(Qt::PointingHandCursor);
  Label7 = new ClickableLabel(Panel6);
  Label7->setObjectName(QStringLiteral("Label7"));
  Label7->move(8, 8);
  QPalette linkColours = Label7->palette();
  linkColours.setColor(QPalette::WindowText, Qt::blue);
  Label7->setPalette(linkColours);
  connect(Label7, &ClickableLabel::clicked, this, &TfmMain::Label7Click);
}

TfmMain::FileBlock TfmMain::BuildFileBlock(const FileBlockLayout& layout) {
  // The block has a raised outer bevel and a lowered inner one. Its heading is inset by Inset so
  // that it sits inside them.
  auto* block = new Panel(Panel1, layout.panel, layout.colour, Panel::Bevel::kRaised, Panel::Bevel::kLowered);
  block->setGeometry(0, layout.top, kPanel1Width, kBlockHeight);
  const int inset = block->Inset();
  auto* heading = new Panel(block, layout.headingPanel, layout.colour, Panel::Bevel::kRaised);
  heading->setGeometry(inset, inset, kPanel1Width - 2 * inset, 40);
  // The label is converted with its own length, so it needs no terminating zero.
  QLabel* title = PlaceLabel(heading, layout.heading, QString::fromUtf8(layout.label.data(), static_cast<qsizetype>(layout.label.size())), 16, 9);
  title->setFont(BlockHeadingFont(font()));
  // The label is sized again because PlaceLabel sized it with the old font.
  title->adjustSize();

  PlaceLabel(block, layout.nameLabel, QStringLiteral("文件名："), 8, 56);
  auto* file = Place(new QLineEdit(block), layout.file, 64, 48, 361, 23);
  auto* open = Place(new QPushButton(block), layout.open, 432, 48, 57, 25);
  // One row: the items are short enough to share the group's width.
  const QStringList formatItems = FormatItems();
  auto* format = Place(new RadioGroup(block, layout.format, QStringLiteral("文件格式"), formatItems,
                                      static_cast<int>(formatItems.size())),
                       layout.format, 64, 80, 361, 41);
  format->SetItemIndex(0);
  PlaceLabel(block, layout.fillLabel, QStringLiteral("填充值："), 8, 144);
  // The fill field starts with the default fill, read as a zero-terminated string.
  auto* fill = Place(new QLineEdit(QString::fromUtf8(image::kDefaultFill.data()), block), layout.fill, 64, 136, 113, 23);
  // Where the block's file sits when it is read as BIN, and where a BIN saved from it starts.
  PlaceLabel(block, layout.baseLabel, QStringLiteral("起始地址："), 192, 144);
  auto* base = Place(new QLineEdit(QString::fromUtf8(image::kDefaultBase.data()), block), layout.base, 270, 136, 97, 23);
  auto* fromLowest = Place(new QCheckBox(QStringLiteral("从最低地址"), block), layout.fromLowest, 376, 138, 110, 21);
  fromLowest->setToolTip(QStringLiteral("另存为BIN时从镜像的最低地址开始"));
  auto* saveBin = Place(new QPushButton(block), layout.saveBin, 64, 168, 113, 25);
  auto* saveHex = Place(new QPushButton(block), layout.saveHex, 208, 168, 113, 25);
  auto* saveSrec = Place(new QPushButton(block), layout.saveSrec, 352, 168, 113, 25);
  connect(open, &QPushButton::clicked, this, layout.openClick);
  connect(saveBin, &QPushButton::clicked, this, layout.saveBinClick);
  connect(saveHex, &QPushButton::clicked, this, layout.saveHexClick);
  connect(saveSrec, &QPushButton::clicked, this, layout.saveSrecClick);

  // A file dropped anywhere on the block names its file.
  auto* drops = new FileDropFilter(file, this);
  for (QWidget* target : {static_cast<QWidget*>(block), static_cast<QWidget*>(file), static_cast<QWidget*>(fill)}) {
    drops->Watch(target);
  }
  // The FileBlock keeps plain pointers; the block panel owns the widgets as their Qt parent.
  return {layout.label, file, fill, base, fromLowest, format, open, saveBin, saveHex, saveSrec};
}

void TfmMain::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // With a height of 559, the link bar starts at 534 and the summary line at 512; the pane fills
  // the right side above it.
  const int linkTop = height() - kLinkPanelHeight;
  Panel6->setGeometry(0, linkTop, width(), kLinkPanelHeight);
  Panel1->setGeometry(0, 0, kPanel1Width, linkTop);
  const int summaryTop = linkTop - kSummaryLineHeight;
  // A window narrower than 505 px gives the pane zero width, not a negative one.
  RichEdit1->setGeometry(kPanel1Width, 0, std::max(0, width() - kPanel1Width), summaryTop);
  summaryLine_->setGeometry(kPanel1Width + 4, summaryTop, std::max(0, width() - kPanel1Width - 8), kSummaryLineHeight);
}

template <class Command>
void TfmMain::Guarded(Command&& command) {
  // Any exception, std or not, is caught and shown as a message. The command stops where it threw,
  // and whatever it changed before that stays changed.
  try {
    command();
  } catch (...) {
    service_.ShowException(this, QString::fromStdString(platform::MessageForCurrentException()));
  }
}

void TfmMain::FormCreate() {
  ReadSettings();
  setWindowTitle(QString::fromStdString(DescrambledCaption()));
  // At start the default entry of the text table is applied.
  ApplyInterfaceTexts(package::kInterfaceTextsEntry);
}

void TfmMain::ApplyInterfaceTexts(std::int32_t entryIndex) {
  const package::TextTable table = package::LoadInterfaceTexts(executablePath_, entryIndex);
  // The table is GBK; a key it lacks gives the empty text, which replaces the old one too.
  const auto text = [&table](std::string_view key) { return QString::fromStdString(platform::GbkToUtf8(table.Values(key))); };
  // Both blocks get the same texts for their matching buttons.
  block1_.open->setText(text(package::kOpenKey));
  block2_.open->setText(text(package::kOpenKey));
  block1_.saveBin->setText(text(package::kSaveAsBinKey));
  block2_.saveBin->setText(text(package::kSaveAsBinKey));
  block1_.saveHex->setText(text(package::kSaveAsHexKey));
  block2_.saveHex->setText(text(package::kSaveAsHexKey));
  block1_.saveSrec->setText(text(package::kSaveAsSrecKey));
  block2_.saveSrec->setText(text(package::kSaveAsSrecKey));
  RzBitBtn1->setText(text(package::kCompareKey));
  RzBitBtn2->setText(text(package::kHelpKey));
  rgCompare->setTitle(text(package::kCompareCaptionKey));
  rgCompare->SetItemText(0, text(package::kCompareString0Key));
  rgCompare->SetItemText(1, text(package::kCompareString1Key));
  rgCompare->SetItemText(2, text(package::kCompareString2Key));
  Label7->setText(text(package::kDisAsmInfoKey));
  Label7->adjustSize();
  // When the key is missing the link is empty, and OpenUrl then does nothing.
  FLinkURL = text(package::kDisAsmUrlKey);
}

void TfmMain::ReadSettings() {
  // Stored indices pass through SetItemIndex, which clamps them: one too large selects the last
  // item, and one below 0 selects none.
  const settings::WindowSettings stored = settings::ReadSettings(settingsPath_);
  block1_.file->setText(QString::fromStdString(stored.file1));
  block2_.file->setText(QString::fromStdString(stored.file2));
  block1_.format->SetItemIndex(stored.format1);
  block2_.format->SetItemIndex(stored.format2);
  block1_.fill->setText(QString::fromStdString(stored.fill1));
  block2_.fill->setText(QString::fromStdString(stored.fill2));
  rgCompare->SetItemIndex(stored.compare);
  block1_.base->setText(QString::fromStdString(stored.base1));
  block2_.base->setText(QString::fromStdString(stored.base2));
  block1_.fromLowest->setChecked(stored.fromLowest1);
  block2_.fromLowest->setChecked(stored.fromLowest2);
}

void TfmMain::WriteSettings() {
  // The order must match the fields of WindowSettings.
  settings::WriteSettings(settingsPath_, {block1_.file->text().toStdString(), block2_.file->text().toStdString(),
                                          block1_.format->ItemIndex(), block2_.format->ItemIndex(),
                                          block1_.fill->text().toStdString(), block2_.fill->text().toStdString(),
                                          rgCompare->ItemIndex(), block1_.base->text().toStdString(),
                                          block2_.base->text().toStdString(), block1_.fromLowest->isChecked(),
                                          block2_.fromLowest->isChecked()});
}

void TfmMain::SetFileNames(const QStringList& names) {
  const FileBlock* blocks[] = {&block1_, &block2_};
  // Only the first two names are used: a single name sets only block 1, and any extra names are
  // ignored.
  for (qsizetype i = 0; i < std::min<qsizetype>(names.size(), 2); ++i) blocks[i]->file->setText(names[i]);
}

void TfmMain::closeEvent(QCloseEvent* event) {
  // Settings that cannot be written are reported, but never keep the window open: the
  // user could not close it at all.
  Guarded([this] { FormClose(); });
  event->accept();
}

void TfmMain::FormClose() { WriteSettings(); }

image::FileBlock TfmMain::Inputs(const FileBlock& block) const {
  // ItemIndex gives −1 when no format is selected, and that value goes to FormatChoiceFromIndex as
  // it is.
  return {std::string(block.label), block.file->text().toStdString(), image::FormatChoiceFromIndex(block.format->ItemIndex()),
          block.fill->text().toStdString(), block.base->text().toStdString()};
}

std::optional<image::FirmwareImage> TfmMain::Load(const FileBlock& block) {
  MessageBoxSink sink(service_, this);
  return image::LoadImageFile(Inputs(block), sink);
}

void TfmMain::PickFile(FileDialogState& dialog, QLineEdit* target) {
  const std::optional<QString> chosen = service_.RunFileDialog(this, dialog);
  if (!chosen) return;
  // The file is remembered only after a choice, so Cancel keeps the previous starting file.
  dialog.lastFileName = *chosen;
  target->setText(*chosen);
}

void TfmMain::SaveImage(const FileBlock& block, image::FileFormat format) {
  const std::optional<image::FirmwareImage> image = Load(block);
  if (!image) return;
  // binBase matters only for BIN; the other formats keep 0.
  std::uint32_t binBase = 0;
  if (format == image::FileFormat::kBin) {
    MessageBoxSink sink(service_, this);
    // The base comes from the base field and the lowest-address box. When it cannot be chosen the
    // sink has reported why, and the save stops before asking for a file name.
    const std::optional<std::uint32_t> base = operations::ChooseBinBase(
        *image, block.label, {block.base->text().toStdString(), block.fromLowest->isChecked()}, sink);
    if (!base) return;
    binBase = *base;
  }
  // The image is loaded and its base settled before the dialog opens, so an unreadable file fails
  // before the user picks a target.
  FileDialogState& dialog = SaveDialogFor(format);
  const std::optional<QString> chosen = service_.RunFileDialog(this, dialog);
  if (!chosen) return;
  dialog.lastFileName = *chosen;
  operations::SaveImage(*image, chosen->toStdString(), format, binBase);
}

FileDialogState& TfmMain::SaveDialogFor(image::FileFormat format) {
  switch (format) {
    // BIN uses SaveDialog1 and HEX uses SaveDialog2, each remembering its own last file.
    case image::FileFormat::kBin: return SaveDialog1;
    case image::FileFormat::kHex: return SaveDialog2;
    case image::FileFormat::kSrec: return srecSaveDialog_;
    case image::FileFormat::kElf: break;  // only read
  }
  // Callers pass only BIN, HEX or SREC. With asserts off, ELF falls through to the HEX dialog.
  assert(false && "the window writes no ELF");
  return SaveDialog2;
}

void TfmMain::CompareImages() {
  // The summary is cleared first, so a failed comparison leaves no old summary behind.
  summaryLine_->clear();
  MessageBoxSink sink(service_, this);
  std::optional<compare::Comparison> compared = operations::CompareFileBlocks(
      Inputs(block1_), Inputs(block2_), compare::CompareModeFromIndex(rgCompare->ItemIndex()), sink);
  if (!compared) return;
  // The comparison is shared, so the pane's report and later exports hold the same one.
  comparison_ = std::make_shared<const compare::Comparison>(std::move(*compared));
  const compare::DifferenceReport& report = comparison_->report;
  // Without a common address the pane keeps its text and only the range lines follow.
  if (report.HasCommonAddress()) RichEdit1->ReplaceWithReport({comparison_, &report});
  // The range lines are appended in both cases, after the report or after the kept text.
  for (std::string& line : report.RangeLines()) RichEdit1->AppendLine(std::move(line));
  RichEdit1->SetExportEnabled(true);
  summaryLine_->setText(QString::fromStdString(compare::SummaryLine(*comparison_)));
}

void TfmMain::ShowHelp() {
  // Dropping the comparison makes ExportReport return early, matching the disabled export.
  comparison_.reset();
  RichEdit1->SetExportEnabled(false);
  RichEdit1->ReplaceWithText(kHelpLines);
}

void TfmMain::ExportReport(ExportForm form) {
  if (!comparison_) return;
  FileDialogState& dialog = form == ExportForm::kCsv ? csvDialog_ : jsonDialog_;
  const std::optional<QString> chosen = service_.RunFileDialog(this, dialog);
  if (!chosen) return;
  dialog.lastFileName = *chosen;
  // The callback reads comparison_ through this, so it runs while the comparison is still held.
  // Flush hands what the text sink still holds to sink before the callback returns.
  platform::ReplaceFileContents(chosen->toStdString(), [this, form](platform::ContentSink& sink) {
    platform::BlockTextSink text(sink);
    if (form == ExportForm::kCsv) {
      compare::WriteCsvReport(comparison_->report, text);
    } else {
      compare::WriteJsonReport(*comparison_, text, true);
    }
    text.Flush();
  });
}

void TfmMain::SavePaneAs() {
  const std::optional<QString> chosen = service_.RunFileDialog(this, paneSaveDialog_);
  if (!chosen) return;
  paneSaveDialog_.lastFileName = *chosen;
  const PaneContent& content = RichEdit1->content();
  // The pane's lines are joined with CRLF, and the bytes are written exactly as they are.
  const std::string text = content.Text(0, content.LineCount(), "\r\n");
  platform::ReplaceFileContents(chosen->toStdString(), {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

// Buttons 4, 5 and 6 and SaveSrec1 act on block 1; buttons 1, 2 and 3 and SaveSrec2 act on block
// 2.
void TfmMain::Button4Click() { Guarded([this] { PickFile(OpenDialog1, block1_.file); }); }
void TfmMain::Button1Click() { Guarded([this] { PickFile(OpenDialog2, block2_.file); }); }
void TfmMain::Button5Click() { Guarded([this] { SaveImage(block1_, image::FileFormat::kBin); }); }
void TfmMain::Button2Click() { Guarded([this] { SaveImage(block2_, image::FileFormat::kBin); }); }
void TfmMain::Button6Click() { Guarded([this] { SaveImage(block1_, image::FileFormat::kHex); }); }
void TfmMain::Button3Click() { Guarded([this] { SaveImage(block2_, image::FileFormat::kHex); }); }
void TfmMain::SaveSrec1Click() { Guarded([this] { SaveImage(block1_, image::FileFormat::kSrec); }); }
void TfmMain::SaveSrec2Click() { Guarded([this] { SaveImage(block2_, image::FileFormat::kSrec); }); }
void TfmMain::RzBitBtn1Click() { Guarded([this] { CompareImages(); }); }
void TfmMain::RzBitBtn2Click() { Guarded([this] { ShowHelp(); }); }
void TfmMain::Label7Click() { Guarded([this] { service_.OpenUrl(FLinkURL); }); }

}  // namespace duomira::app
