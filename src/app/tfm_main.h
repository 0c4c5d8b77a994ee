#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>
#include <memory>
#include <string>

#include "app/ui_service.h"
#include "compare/comparison.h"
#include "image/firmware_image.h"
#include "image/image_loader.h"

namespace duomira::app {

class ClickableLabel;
class Panel;
class PaneView;
class RadioGroup;

// The main window: two file blocks, the compare mode, Compare and Help, the report pane
// and the link at its foot. Each handler gathers its controls' values and makes one call
// into the core; dialogs and message boxes go through the injected UiService.
class TfmMain : public QWidget {
  Q_OBJECT

 public:
  // settingsPath: the settings file; the program passes WindowSettingsPath().
  // executablePath: the file whose appended package holds the interface texts; the
  // program passes its own.
  TfmMain(UiService& service, std::string settingsPath, std::string executablePath, QWidget* parent = nullptr);

  QString FLinkURL;

  // Puts file names given to the program (by its command line, a file manager's "Open
  // with") into the file blocks in order, in place of the stored ones; at most two.
  void SetFileNames(const QStringList& names);

 public slots:
  void Button4Click();
  void Button1Click();
  void Button5Click();
  void Button2Click();
  void Button6Click();
  void Button3Click();
  void SaveSrec1Click();
  void SaveSrec2Click();
  void RzBitBtn1Click();
  void RzBitBtn2Click();
  void Label7Click();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // The controls of one file block and the label its messages use.
  struct FileBlock {
    std::string_view label;
    QLineEdit* file;
    QLineEdit* fill;
    QLineEdit* base;
    QCheckBox* fromLowest;
    RadioGroup* format;
    QPushButton* open;
    QPushButton* saveBin;
    QPushButton* saveHex;
    QPushButton* saveSrec;
  };

  // The object names of one file block's controls, and its handlers.
  struct FileBlockLayout {
    std::string_view label;
    const QColor colour;
    int top;
    const char* panel;
    const char* headingPanel;
    const char* heading;
    const char* nameLabel;
    const char* file;
    const char* open;
    const char* format;
    const char* fillLabel;
    const char* fill;
    const char* baseLabel;
    const char* base;
    const char* fromLowest;
    const char* saveBin;
    const char* saveHex;
    const char* saveSrec;
    void (TfmMain::*openClick)();
    void (TfmMain::*saveBinClick)();
    void (TfmMain::*saveHexClick)();
    void (TfmMain::*saveSrecClick)();
  };

  void BuildControls();
  FileBlock BuildFileBlock(const FileBlockLayout& layout);
  void FormCreate();
  void ApplyInterfaceTexts(std::int32_t entryIndex);
  void FormClose();
  void ReadSettings();
  void WriteSettings();
  image::FileBlock Inputs(const FileBlock& block) const;
  std::optional<image::FirmwareImage> Load(const FileBlock& block);
  void PickFile(FileDialogState& dialog, QLineEdit* target);
  void SaveImage(const FileBlock& block, image::FileFormat format);
  // The save dialog of a format the window writes: BIN, HEX or S-record.
  FileDialogState& SaveDialogFor(image::FileFormat format);
  void CompareImages();
  void ShowHelp();
  void SavePaneAs();
  enum class ExportForm { kCsv, kJson };
  void ExportReport(ExportForm form);
  // Runs a command; whatever ends it goes to the exception box with its message.
  template <class Command>
  void Guarded(Command&& command);

  UiService& service_;
  std::string settingsPath_;
  std::string executablePath_;

  FileDialogState OpenDialog1;
  FileDialogState OpenDialog2;
  FileDialogState SaveDialog1;
  FileDialogState SaveDialog2;
  FileDialogState srecSaveDialog_;
  FileDialogState paneSaveDialog_;
  FileDialogState csvDialog_;
  FileDialogState jsonDialog_;
  // The comparison the pane shows, for its exports; none while it shows other text.
  std::shared_ptr<const compare::Comparison> comparison_;

  Panel* Panel1 = nullptr;
  Panel* Panel6 = nullptr;
  FileBlock block1_{};
  FileBlock block2_{};
  RadioGroup* rgCompare = nullptr;
  QPushButton* RzBitBtn1 = nullptr;
  QPushButton* RzBitBtn2 = nullptr;
  PaneView* RichEdit1 = nullptr;
  QLabel* summaryLine_ = nullptr;
  ClickableLabel* Label7 = nullptr;
};

}  // namespace duomira::app
