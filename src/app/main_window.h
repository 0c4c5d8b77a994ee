#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/ui_service.h"
#include "compare/comparison.h"
#include "image/firmware_image.h"
#include "image/image_loader.h"

class QProgressBar;
class QTabWidget;

namespace duomira::app {

class BackgroundWork;
class ClickableLabel;
class Panel;
class PaneView;
class RadioGroup;
class SideBySideView;

// The main window: two file blocks, the compare mode, Compare and Help in the left column;
// on the right the list of differences and the side-by-side view on tabs; the homepage
// link, and the progress of long work, at its foot. Each command gathers its controls'
// values and makes one call into the core; loading, comparing and saving run on a worker
// thread. Dialogs and message boxes go through the injected UiService.
class MainWindow : public QWidget {
  Q_OBJECT

 public:
  // settingsPath: the settings file; the program passes WindowSettingsPath().
  // executablePath: the file whose appended package holds the interface texts; the
  // program passes its own.
  MainWindow(UiService& service, std::string settingsPath, std::string executablePath, QWidget* parent = nullptr);
  ~MainWindow() override;

  // The address the homepage link opens, from the interface texts.
  const QString& homepageLink() const { return homepageLink_; }

  // Puts file names given to the program (by its command line, a file manager's "Open
  // with", a drop of several files) into the file blocks in order; at most two.
  void SetFileNames(const QStringList& names);

  // True while long work runs; commands that would conflict with it are disabled.
  bool Busy() const;
  // Runs work as the window runs its long commands: on the worker thread, with the
  // conflicting commands disabled and, after 0.3 s, progress and a cancel button; then
  // done on the GUI thread, unless the work was cancelled or failed (its message then goes
  // to the exception box).
  void RunInBackground(std::function<void()> work, std::function<void()> done);

 public slots:
  void compareImages();
  void showHelp();
  void openHomepage();
  void nextDifference();
  void previousDifference();
  void goToAddress();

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
    FileDialogState* openDialog;
  };

  void BuildControls();
  FileBlock BuildFileBlock(std::string_view label, const QColor& colour, int top, const char* prefix,
                           FileDialogState& openDialog);
  void BuildViews();
  void BuildFooter();
  void SetTabOrder();
  void ApplyInterfaceTexts(std::int32_t entryIndex);
  void ReadSettings();
  void WriteSettings();
  image::FileBlock Inputs(const FileBlock& block) const;
  // Where a block's dialogs start: the folder of its current file.
  QString FolderOf(const FileBlock& block) const;
  void PickFile(const FileBlock& block);
  void SaveImageAs(const FileBlock& block, image::FileFormat format);
  // The save dialog of a format the window writes: BIN, HEX or S-record.
  FileDialogState& SaveDialogFor(image::FileFormat format);
  void ShowComparison(std::shared_ptr<const compare::Comparison> comparison, const std::string& summary);
  void SavePaneAs();
  enum class ExportForm { kCsv, kJson };
  void ExportReport(ExportForm form);
  void ShowDifferenceAtLine(std::size_t line);
  void ShowSideBySide();
  void UpdatePosition();
  void SetCommandsEnabled(bool enabled);
  // Runs a command; whatever ends it goes to the exception box with its message.
  template <class Command>
  void Guarded(Command&& command);

  UiService& service_;
  std::string settingsPath_;
  std::string executablePath_;
  QString homepageLink_;

  FileDialogState openDialog1_;
  FileDialogState openDialog2_;
  FileDialogState binSaveDialog_;
  FileDialogState hexSaveDialog_;
  FileDialogState srecSaveDialog_;
  FileDialogState paneSaveDialog_;
  FileDialogState csvDialog_;
  FileDialogState jsonDialog_;
  // The comparison the views show, for the pane's exports and the side-by-side view;
  // none while the pane shows other text.
  std::shared_ptr<const compare::Comparison> comparison_;

  Panel* controlColumn_ = nullptr;
  Panel* linkBar_ = nullptr;
  FileBlock block1_{};
  FileBlock block2_{};
  RadioGroup* compareModeGroup_ = nullptr;
  QPushButton* compareButton_ = nullptr;
  QPushButton* helpButton_ = nullptr;
  QTabWidget* viewTabs_ = nullptr;
  PaneView* reportPane_ = nullptr;
  QLabel* summaryLine_ = nullptr;
  SideBySideView* sideBySideView_ = nullptr;
  QPushButton* previousButton_ = nullptr;
  QPushButton* nextButton_ = nullptr;
  QPushButton* goToButton_ = nullptr;
  QLabel* positionLabel_ = nullptr;
  ClickableLabel* homepageLabel_ = nullptr;
  QProgressBar* progressBar_ = nullptr;
  QPushButton* cancelButton_ = nullptr;
  BackgroundWork* background_ = nullptr;
};

}  // namespace duomira::app
