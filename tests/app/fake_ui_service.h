#pragma once

#include <QList>
#include <QStringList>
#include <deque>
#include <exception>

#include "app/ui_service.h"

namespace duomira::test {

// Answers the window's dialogs from a script and records what it would have shown.
class FakeUiService : public app::UiService {
 public:
  void ShowMessage(QWidget*, const QString& text, const QString& detail) override {
    messages << text;
    details << detail;
  }
  void ShowException(QWidget*, const QString& message) override { exceptions << message + QLatin1Char('.'); }
  std::optional<QString> RunFileDialog(QWidget*, const app::FileDialogState& dialog) override {
    dialogs << dialog;
    if (dialogFailure) std::rethrow_exception(dialogFailure);
    std::optional<QString> answer;
    if (!answers.empty()) {
      answer = answers.front();
      answers.pop_front();
    }
    return answer;
  }
  void OpenUrl(const QString& address) override { urls << address; }
  std::optional<QString> AskText(QWidget*, const QString& title, const QString&, const QString&) override {
    questions << title;
    std::optional<QString> answer;
    if (!textAnswers.empty()) {
      answer = textAnswers.front();
      textAnswers.pop_front();
    }
    return answer;
  }

  QStringList messages;
  QStringList details;  // one per message, empty where it had none
  QStringList exceptions;
  QStringList urls;
  QList<app::FileDialogState> dialogs;
  std::deque<std::optional<QString>> answers;  // nullopt: the user cancels
  std::exception_ptr dialogFailure;            // thrown by every file dialog when set
  QStringList questions;                       // the titles of the texts asked for
  std::deque<std::optional<QString>> textAnswers;
};

}  // namespace duomira::test
