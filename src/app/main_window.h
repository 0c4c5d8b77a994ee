#pragma once

#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/side_by_side_view.h"
#include "app/translated_texts.h"
#include "app/ui_service.h"
#include "compare/comparison.h"
#include "image/firmware_image.h"
#include "operations/input_block.h"
#include "texts/text.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QTabWidget;

namespace duomira::app {

class BackgroundWork;
class ClickableLabel;
class FileBlockWidget;
class FileWatch;
class NoticeArea;
class Panel;
class PaneView;
class RadioGroup;

// The main window: in a column on the left the two file blocks, the compare mode, Compare
// and Help; on the right the ranges a comparison ignores, then the list of differences, the
// side-by-side view and the report by symbol on tabs, with
// notes about the compared files under them; at its foot the homepage link, the language
// and the progress of long work. Each command gathers its controls' values and makes one
// call into the core; loading, comparing and saving run on a worker thread. The window
// watches the files it compared and compares again when a build rewrites one, where the
// user has chosen so. Dialogs and message boxes go through the injected UiService.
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

 private:
  // What started a comparison: the user, who is shown every message and the report from
  // its start; or a file that changed, after which the views stay where they were and
  // what went wrong is noted under them, once.
  enum class Trigger { kUser, kFileChange };

  void BuildControls();
  QWidget* BuildControlColumn();
  QWidget* BuildViews();
  QWidget* BuildFooter();
  void SetTabOrder();
  // The window's texts in the chosen language: its own, the caption, and the interface
  // table's; the pane and the notes made again in it.
  void ApplyLanguage();
  void ApplyInterfaceTexts();
  void ReadSettings();
  void WriteSettings();
  void ChooseLanguage(const QString& code);
  // The algorithm of the summary line's checksums, by its name; the line made again with it.
  void ChooseSummaryChecksum(const QString& name);
  // The summary line of the comparison shown, and with withSymbolsReport its report by
  // symbol, made again in the background.
  void RemakeSummaryLine(bool withSymbolsReport = false);
  void PickFile(FileBlockWidget& block);
  void PickSymbolFile(FileBlockWidget& block);
  void SaveImageAs(FileBlockWidget& block, image::FileFormat format);
  // The save dialog of a format the window writes: BIN, HEX or S-record.
  // What a load of the block takes, with the window's own reading options.
  operations::InputBlock InputsOf(const FileBlockWidget& block) const;
  void Compare(Trigger trigger);
  void ShowComparison(std::shared_ptr<const compare::Comparison> comparison, const std::string& summary,
                      std::vector<std::string> symbolsReport);
  // Shows the warnings of the loads under the views, after the line that says a changed file
  // was compared again when comparedAgain names its block; nothing when there is neither.
  void ShowWarnings(std::vector<std::vector<image::FileWarning>> warnings, const texts::Text* comparedAgain);
  // Puts lines into the pane: part() adds them, after what was there or, where it
  // replaces, in its place. The parts are kept, to make the pane again in another language.
  void FillPane(std::function<void()> part, bool replaces);
  // A watched file was rewritten, or is gone: compare again, or offer to, or tell.
  void FileChanged(const QString& file, bool gone);
  void SavePaneAs(const PaneView& pane);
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
  TranslatedTexts texts_;

  std::map<image::FileFormat, FileDialogState> saveDialogs_;  // by the form a save button writes
  FileDialogState paneSaveDialog_;
  FileDialogState csvDialog_;
  FileDialogState jsonDialog_;
  // The comparison the views show, for the pane's exports and the side-by-side view;
  // none while the pane shows other text.
  std::shared_ptr<const compare::Comparison> comparison_;
  // The comparison the summary line tells of.
  std::shared_ptr<const compare::Comparison> summarized_;
  // What filled the pane, in order (FillPane).
  std::vector<std::function<void()>> paneParts_;
  // The files of the last comparison, in the blocks' order, as the watch sees them.
  QStringList comparedFiles_;
  // A file changed while other work ran: compare again once it has ended.
  bool compareWhenIdle_ = false;
  // The name of the block whose file changed last.
  const texts::Text* changed_ = nullptr;

  QScrollArea* controlColumn_ = nullptr;
  FileBlockWidget* block1_ = nullptr;
  FileBlockWidget* block2_ = nullptr;
  RadioGroup* compareModeGroup_ = nullptr;
  QPushButton* compareButton_ = nullptr;
  QPushButton* helpButton_ = nullptr;
  QCheckBox* compareOnChangeBox_ = nullptr;
  QCheckBox* lenientHexBox_ = nullptr;
  QLineEdit* ignoreEdit_ = nullptr;
  QTabWidget* viewTabs_ = nullptr;
  PaneView* reportPane_ = nullptr;
  QLabel* summaryLine_ = nullptr;
  QComboBox* summaryChecksumChoice_ = nullptr;
  SideBySideView* sideBySideView_ = nullptr;
  PaneView* symbolsPane_ = nullptr;
  QPushButton* previousButton_ = nullptr;
  QPushButton* nextButton_ = nullptr;
  QPushButton* goToButton_ = nullptr;
  QLabel* positionLabel_ = nullptr;
  NoticeArea* notices_ = nullptr;
  Panel* linkBar_ = nullptr;
  ClickableLabel* homepageLabel_ = nullptr;
  QComboBox* languageChoice_ = nullptr;
  QProgressBar* progressBar_ = nullptr;
  QPushButton* cancelButton_ = nullptr;
  BackgroundWork* background_ = nullptr;
  FileWatch* watch_ = nullptr;
};

}  // namespace duomira::app
