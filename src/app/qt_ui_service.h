#pragma once

#include "app/ui_service.h"

namespace duomira::app {

// The UiService of the running program: Qt's message boxes, file dialogs and desktop services.
class QtUiService : public UiService {
 public:
  void ShowMessage(QWidget* parent, const QString& text, const QString& detail) override;
  void ShowException(QWidget* parent, const QString& message) override;
  std::optional<QString> RunFileDialog(QWidget* parent, const FileDialogState& dialog) override;
  void OpenUrl(const QString& address) override;
  std::optional<QString> AskText(QWidget* parent, const QString& title, const QString& label, const QString& text) override;
};

}  // namespace duomira::app
