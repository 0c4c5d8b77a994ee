/*
 * Implements UiService with Qt's stock widgets. Each method builds a modal dialog on the stack,
 * waits for it in exec() or a static getter, and turns the user's answer into a value. Cancelling
 * gives std::nullopt. Both message methods go through ShowError, so they share the critical icon
 * and the single Ok button.
 */
#include "app/qt_ui_service.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QUrl>

#include "app/window_texts.h"

namespace duomira::app {
namespace {

// parent owns the box for placement and modality; an empty detail leaves the informative text
// blank.
void ShowError(QWidget* parent, const QString& caption, const QString& text, const QString& detail = QString()) {
  QMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Ok, parent);
  // Shown at once under the message, not behind a button: it is what the user needs to fix the file.
  box.setInformativeText(detail);
  box.exec();
}

}  // namespace

void QtUiService::ShowMessage(QWidget* parent, const QString& text, const QString& detail) {
  ShowError(parent, Shown(texts_of_window::kMessageCaption), text, detail);
}

void QtUiService::ShowException(QWidget* parent, const QString& message) {
  // The caption is fixed here instead of coming from the window texts, and a full stop is appended
  // to message.
  ShowError(parent, QStringLiteral("Duomira"), message + QLatin1Char('.'));
}

std::optional<QString> QtUiService::RunFileDialog(QWidget* parent, const FileDialogState& dialog) {
  QFileDialog fileDialog(parent);
  // A save dialog accepts a name that does not exist yet; an open dialog accepts only one existing
  // file.
  fileDialog.setAcceptMode(dialog.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  fileDialog.setFileMode(dialog.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  fileDialog.setNameFilters(dialog.nameFilters);
  // The descriptions already name the extension; the case-blind patterns behind them would
  // only clutter the list.
  fileDialog.setOption(QFileDialog::HideNameFilterDetails);
  fileDialog.setDefaultSuffix(dialog.defaultSuffix);
  // The last chosen file wins over the folder: selecting it also opens its directory, so a second
  // save starts where the first one ended.
  if (!dialog.lastFileName.isEmpty()) {
    fileDialog.selectFile(dialog.lastFileName);
  } else if (!dialog.folder.isEmpty()) {
    fileDialog.setDirectory(dialog.folder);
  }
  // Cancel, or an accept with nothing selected, gives nullopt; callers then leave their dialog
  // state as it was.
  if (fileDialog.exec() != QDialog::Accepted || fileDialog.selectedFiles().isEmpty()) return std::nullopt;
  return fileDialog.selectedFiles().constFirst();
}

void QtUiService::OpenUrl(const QString& address) {
  if (address.isEmpty()) return;
  // fromUserInput turns a bare host name or a local path into a full URL before the desktop opens
  // it.
  QDesktopServices::openUrl(QUrl::fromUserInput(address));
}

std::optional<QString> QtUiService::AskText(QWidget* parent, const QString& title, const QString& label, const QString& text) {
  bool accepted = false;
  // accepted tells Cancel apart from Ok on an empty line: only Cancel gives nullopt, and Ok with
  // no text gives an empty string.
  const QString answer = QInputDialog::getText(parent, title, label, QLineEdit::Normal, text, &accepted);
  if (!accepted) return std::nullopt;
  return answer;
}

}  // namespace duomira::app
