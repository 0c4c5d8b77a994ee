#pragma once

#include <QColor>
#include <QStringList>
#include <functional>
#include <string_view>

#include "app/panel.h"
#include "app/translated_texts.h"
#include "app/ui_service.h"
#include "image/image_loader.h"
#include "operations/input_block.h"
#include "operations/save_image.h"
#include "settings/settings.h"
#include "texts/text.h"

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace duomira::app {

// One file block: a heading with the block's name and the symbol file of its build with the
// button that picks it, then a row per setting (the file's name with the button that picks
// it, the format with the crop beside it, the fill value with the offset, the base address
// with "from the lowest address"), then the buttons that save its image. A setting of a block is one row here (AddRow), one
// member of settings::BlockSettings and, when loads take it, one member of operations::InputBlock.
class FileBlockWidget : public Panel {
  Q_OBJECT

 public:
  // number: 1 or 2, which names the block ("文件1") and its controls ("file1NameEdit").
  FileBlockWidget(int number, const QColor& colour, QWidget* parent);

  // The block's name in the chosen language, as messages and reports call it.
  std::string_view Label() const { return label_; }
  // What a load of the block takes: its file block and its range operations.
  operations::InputBlock Inputs() const;
  operations::BinStart BinStart() const;
  QString FileName() const;
  void SetFileName(const QString& name);
  // The folder of the block's file, where its dialogs start; empty when it has none.
  QString Folder() const;
  FileDialogState& OpenDialog() { return openDialog_; }
  // The ELF file whose symbols name the block's addresses; empty: the block's own file's, if any.
  std::string SymbolFile() const;
  void SetSymbolFile(const QString& name);
  FileDialogState& SymbolsDialog() { return symbolsDialog_; }

  void Restore(const settings::BlockSettings& stored);
  settings::BlockSettings Stored() const;

  // Puts the block's own texts in the chosen language.
  void ApplyTexts() { texts_.Apply(); }
  // The captions of its buttons, from the interface table: caption(key).
  void ApplyCaptions(const std::function<QString(std::string_view key)>& caption);
  void SetSavesEnabled(bool enabled);
  // The block's controls in the order Tab visits them.
  QList<QWidget*> TabOrder() const;

 signals:
  void pickRequested();
  void pickSymbolsRequested();
  void saveRequested(image::FileFormat format);
  // Enter in one of its text boxes.
  void compareRequested();
  // Two or more files dropped on the block, for both blocks.
  void filesDropped(const QStringList& files);

 private:
  // How much of a row a setting's control takes: the room of an address, or all but what
  // goes beside it.
  enum class Width { kShort, kWide };
  // A row of the block: its label (its name and text), the setting's control, and what
  // goes beside it.
  void AddRow(const char* labelName, const texts::Text& label, QWidget* field, Width width, QWidget* beside = nullptr);
  // A setting that goes beside another row's, with its own label.
  QWidget* Labelled(const char* labelName, const texts::Text& label, QWidget* field);
  QPushButton* AddSaveButton(const char* name, image::FileFormat format);
  int FormatIndex() const;
  void SetFormatIndex(int index);

  int number_;
  const texts::Text& label_;
  FileDialogState openDialog_;
  FileDialogState symbolsDialog_;
  TranslatedTexts texts_;
  QGridLayout* rows_ = nullptr;
  QLabel* title_ = nullptr;
  QLineEdit* file_ = nullptr;
  QPushButton* open_ = nullptr;
  QComboBox* format_ = nullptr;
  QLineEdit* fill_ = nullptr;
  QLineEdit* base_ = nullptr;
  QCheckBox* fromLowest_ = nullptr;
  QLineEdit* offset_ = nullptr;
  QLineEdit* crop_ = nullptr;
  QLineEdit* symbols_ = nullptr;
  QPushButton* openSymbols_ = nullptr;
  QList<QPushButton*> saves_;
};

}  // namespace duomira::app
