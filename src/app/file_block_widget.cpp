#include "app/file_block_widget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "app/file_drop_filter.h"
#include "app/name_filters.h"
#include "app/window_texts.h"
#include "image/format_table.h"
#include "package/interface_texts.h"

namespace duomira::app {
namespace {

namespace shown = texts_of_window;

constexpr int kHeadingHeight = 40;
// Wide enough for a format's name, a fill value or an address of eight digits.
constexpr int kFieldWidth = 150;

QString Utf8(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// A control's name: "file1" or "file2" and what it is, "file1NameEdit".
QString ControlName(int number, const char* control) { return QStringLiteral("file%1").arg(number) + QLatin1String(control); }

template <class Widget>
Widget* Named(Widget* widget, int number, const char* control) {
  widget->setObjectName(ControlName(number, control));
  return widget;
}

}  // namespace

FileBlockWidget::FileBlockWidget(int number, const QColor& colour, QWidget* parent)
    : Panel(parent, qPrintable(ControlName(number, "Block")), colour, Panel::Bevel::kRaised, Panel::Bevel::kLowered),
      number_(number),
      label_(number == 1 ? texts::kFile1Label : texts::kFile2Label) {
  openDialog_.nameFilters = OpenFilters();
  symbolsDialog_.nameFilters = SymbolFileFilters();

  auto* heading = new Panel(this, qPrintable(ControlName(number, "Heading")), colour, Panel::Bevel::kRaised);
  heading->setFixedHeight(kHeadingHeight);
  title_ = Named(new QLabel(heading), number, "Title");
  QFont headingFont = font();
  headingFont.setPixelSize(24);
  headingFont.setBold(true);
  title_->setFont(headingFont);
  texts_.Add([this] { title_->setText(Shown(label_)); });
  // The build's symbol file goes in the heading beside the block's name, where the block has
  // room for it without growing.
  symbols_ = Named(new QLineEdit(heading), number, "SymbolsEdit");
  openSymbols_ = Named(new QPushButton(heading), number, "OpenSymbolsButton");
  auto* symbolsLabel = Named(new QLabel(heading), number, "SymbolsLabel");
  texts_.Add([this, symbolsLabel] {
    symbolsLabel->setText(Shown(shown::kSymbols));
    symbols_->setToolTip(Shown(shown::kSymbolsTip));
    openSymbols_->setToolTip(Shown(shown::kOpenSymbolsTip));
  });
  auto* headingRow = new QHBoxLayout(heading);
  headingRow->setContentsMargins(16, 0, 10, 0);
  headingRow->setSpacing(6);
  headingRow->addWidget(title_);
  headingRow->addSpacing(12);
  headingRow->addWidget(symbolsLabel);
  headingRow->addWidget(symbols_, 1);
  headingRow->addWidget(openSymbols_);

  auto* body = new QWidget(this);
  rows_ = new QGridLayout(body);
  rows_->setContentsMargins(8, 4, 10, 3);
  rows_->setHorizontalSpacing(6);
  rows_->setVerticalSpacing(3);
  rows_->setColumnStretch(2, 1);

  file_ = Named(new QLineEdit(this), number, "NameEdit");
  open_ = Named(new QPushButton(this), number, "OpenButton");
  texts_.Add([this] { open_->setToolTip(Shown(shown::kOpenTip)); });
  AddRow("NameLabel", shown::kFileName, file_, Width::kWide, open_);

  format_ = Named(new QComboBox(this), number, "FormatChoice");
  // The formats that are read, which come first in the table, so an item's index is its
  // place there; those that are only written are no choice for a load.
  for (const image::FormatEntry& entry : image::Formats()) {
    if (entry.readable()) format_->addItem(Utf8(entry.caption));
  }
  format_->insertItem(0, QString());
  format_->setCurrentIndex(0);
  texts_.Add([this] {
    format_->setItemText(0, Shown(shown::kByExtension));
    format_->setToolTip(Shown(shown::kFormatTip));
  });
  // The range operations sit beside the short rows of format and fill: the block keeps its
  // height, which the window's first size has no room to grow.
  crop_ = Named(new QLineEdit(this), number, "CropEdit");
  texts_.Add([this] { crop_->setToolTip(Shown(shown::kCropTip)); });
  AddRow("FormatLabel", shown::kFormat, format_, Width::kShort, Labelled("CropLabel", shown::kCrop, crop_));

  fill_ = Named(new QLineEdit(Utf8(image::kDefaultFill), this), number, "FillEdit");
  texts_.Add([this] { fill_->setToolTip(Shown(shown::kFillTip)); });
  offset_ = Named(new QLineEdit(this), number, "OffsetEdit");
  texts_.Add([this] { offset_->setToolTip(Shown(shown::kOffsetTip)); });
  AddRow("FillLabel", shown::kFill, fill_, Width::kShort, Labelled("OffsetLabel", shown::kOffset, offset_));

  base_ = Named(new QLineEdit(Utf8(image::kDefaultBase), this), number, "BaseEdit");
  fromLowest_ = Named(new QCheckBox(this), number, "FromLowestBox");
  texts_.Add([this] {
    base_->setToolTip(Shown(shown::kBaseTip));
    fromLowest_->setText(Shown(shown::kFromLowest));
    fromLowest_->setToolTip(Shown(shown::kFromLowestTip));
  });
  AddRow("BaseLabel", shown::kBase, base_, Width::kShort, fromLowest_);

  auto* saves = new QHBoxLayout;
  saves->setSpacing(8);
  for (QPushButton* save :
       {AddSaveButton("SaveBinButton", image::FileFormat::kBin), AddSaveButton("SaveHexButton", image::FileFormat::kHex),
        AddSaveButton("SaveSrecButton", image::FileFormat::kSrec)}) {
    saves->addWidget(save);
  }
  saves->addStretch(1);
  rows_->addLayout(saves, rows_->rowCount(), 1, 1, 3);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(Inset(), Inset(), Inset(), Inset());
  layout->setSpacing(0);
  layout->addWidget(heading);
  layout->addWidget(body);
  layout->addStretch(1);

  connect(open_, &QPushButton::clicked, this, &FileBlockWidget::pickRequested);
  connect(openSymbols_, &QPushButton::clicked, this, &FileBlockWidget::pickSymbolsRequested);
  for (QLineEdit* edit : {file_, fill_, base_, offset_, crop_, symbols_})
    connect(edit, &QLineEdit::returnPressed, this, &FileBlockWidget::compareRequested);
  // A file dropped anywhere on the block names its file; more name both blocks' files.
  auto* drops = new FileDropFilter(
      [this](const QStringList& files) {
        if (files.size() == 1) {
          file_->setText(files.constFirst());
        } else {
          emit filesDropped(files);
        }
      },
      this);
  for (QWidget* target : {static_cast<QWidget*>(this), static_cast<QWidget*>(file_), static_cast<QWidget*>(fill_),
                          static_cast<QWidget*>(base_), static_cast<QWidget*>(offset_), static_cast<QWidget*>(crop_)}) {
    drops->Watch(target);
  }
  // A file dropped on the symbol file's box is the symbol file.
  auto* symbolDrops = new FileDropFilter([this](const QStringList& files) { symbols_->setText(files.constFirst()); }, this);
  symbolDrops->Watch(symbols_);
}

void FileBlockWidget::AddRow(const char* labelName, const texts::Text& label, QWidget* field, Width width, QWidget* beside) {
  // An empty grid counts one row already.
  const int row = rows_->count() == 0 ? 0 : rows_->rowCount();
  auto* caption = Named(new QLabel(this), number_, labelName);
  texts_.Add([caption, &label] { caption->setText(Shown(label)); });
  rows_->addWidget(caption, row, 0);
  // Columns: the label, a short field, room that a wide field takes as well, what goes beside.
  if (width == Width::kWide) {
    rows_->addWidget(field, row, 1, 1, 2);
  } else {
    field->setFixedWidth(kFieldWidth);
    rows_->addWidget(field, row, 1);
  }
  if (beside != nullptr) rows_->addWidget(beside, row, width == Width::kWide ? 3 : 2, 1, width == Width::kWide ? 1 : 2);
}

QWidget* FileBlockWidget::Labelled(const char* labelName, const texts::Text& label, QWidget* field) {
  auto* labelled = new QWidget(this);
  auto* layout = new QHBoxLayout(labelled);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(6);
  auto* caption = Named(new QLabel(labelled), number_, labelName);
  texts_.Add([caption, &label] { caption->setText(Shown(label)); });
  layout->addWidget(caption);
  layout->addWidget(field, 1);
  return labelled;
}

QPushButton* FileBlockWidget::AddSaveButton(const char* name, image::FileFormat format) {
  auto* save = Named(new QPushButton(this), number_, name);
  save->setMinimumWidth(113);
  connect(save, &QPushButton::clicked, this, [this, format] { emit saveRequested(format); });
  saves_ << save;
  return save;
}

operations::InputBlock FileBlockWidget::Inputs() const {
  operations::InputBlock inputs{{std::string(Label()), file_->text().toStdString(), image::FormatChoiceFromIndex(FormatIndex()),
                                 fill_->text().toStdString(), base_->text().toStdString()},
                                {}};
  inputs.ranges.offset = offset_->text().trimmed().toStdString();
  if (const QString crop = crop_->text().trimmed(); !crop.isEmpty()) inputs.ranges.crop = {crop.toStdString()};
  return inputs;
}

operations::BinStart FileBlockWidget::BinStart() const { return {base_->text().toStdString(), fromLowest_->isChecked()}; }

QString FileBlockWidget::FileName() const { return file_->text(); }

std::string FileBlockWidget::SymbolFile() const { return symbols_->text().trimmed().toStdString(); }

void FileBlockWidget::SetSymbolFile(const QString& name) { symbols_->setText(name); }

void FileBlockWidget::SetFileName(const QString& name) { file_->setText(name); }

QString FileBlockWidget::Folder() const {
  const QString name = file_->text();
  if (name.isEmpty()) return {};
  const QFileInfo file(name);
  return file.absoluteDir().exists() ? file.absolutePath() : QString();
}

int FileBlockWidget::FormatIndex() const { return format_->currentIndex(); }

void FileBlockWidget::SetFormatIndex(int index) { format_->setCurrentIndex(std::clamp(index, -1, format_->count() - 1)); }

void FileBlockWidget::Restore(const settings::BlockSettings& stored) {
  file_->setText(QString::fromStdString(stored.file));
  SetFormatIndex(stored.format);
  fill_->setText(QString::fromStdString(stored.fill));
  base_->setText(QString::fromStdString(stored.base));
  fromLowest_->setChecked(stored.fromLowest);
  offset_->setText(QString::fromStdString(stored.offset));
  crop_->setText(QString::fromStdString(stored.crop));
  symbols_->setText(QString::fromStdString(stored.symbols));
}

settings::BlockSettings FileBlockWidget::Stored() const {
  return {file_->text().toStdString(), FormatIndex(),
          fill_->text().toStdString(), base_->text().toStdString(),
          fromLowest_->isChecked(),    offset_->text().toStdString(),
          crop_->text().toStdString(), symbols_->text().toStdString()};
}

void FileBlockWidget::ApplyCaptions(const std::function<QString(std::string_view key)>& caption) {
  open_->setText(caption(package::kOpenKey));
  openSymbols_->setText(caption(package::kOpenKey));
  const std::string_view keys[] = {package::kSaveAsBinKey, package::kSaveAsHexKey, package::kSaveAsSrecKey};
  for (qsizetype i = 0; i < saves_.size(); ++i) saves_[i]->setText(caption(keys[i]));
}

void FileBlockWidget::SetSavesEnabled(bool enabled) {
  for (QPushButton* save : saves_) save->setEnabled(enabled);
}

QList<QWidget*> FileBlockWidget::TabOrder() const {
  QList<QWidget*> order{symbols_, openSymbols_, file_, open_, format_, crop_, fill_, offset_, base_, fromLowest_};
  for (QPushButton* save : saves_) order << save;
  return order;
}

}  // namespace duomira::app
