#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

namespace duomira::app {

// The state of one file dialog of the window: it keeps the name last chosen in it, which
// it offers the next time it opens.
struct FileDialogState {
  bool save = false;
  QStringList nameFilters;  // Qt's "Description (patterns)" form
  QString defaultSuffix;    // without the dot; added to a save name typed without one
  QString lastFileName;
  QString folder;  // where it starts while it has no name of its own to offer
};

// Everything of the window that waits for the user or leaves the program: message boxes,
// file dialogs and the desktop's handler for addresses. The window gets one injected, so
// tests answer dialogs without a modal window.
class UiService {
 public:
  virtual ~UiService() = default;
  // A message of the system's own checks: caption "提示" (in English "Note"), error icon,
  // one OK button; the
  // detail (where and why a file failed to load), when not empty, below the message.
  virtual void ShowMessage(QWidget* parent, const QString& text, const QString& detail) = 0;
  // A platform error that ended a command: caption "Duomira", the message and a period.
  virtual void ShowException(QWidget* parent, const QString& message) = 0;
  // Runs a file dialog; the chosen file, or nothing when the user cancelled.
  virtual std::optional<QString> RunFileDialog(QWidget* parent, const FileDialogState& dialog) = 0;
  // Opens an address with the desktop's default handler.
  virtual void OpenUrl(const QString& address) = 0;
  // Asks for a line of text, offering `text`; nothing when the user cancelled.
  virtual std::optional<QString> AskText(QWidget* parent, const QString& title, const QString& label, const QString& text) = 0;
};

}  // namespace duomira::app
