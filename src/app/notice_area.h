#pragma once

#include <QFrame>
#include <QStringList>
#include <functional>

class QLabel;
class QPushButton;
class QToolButton;

namespace duomira::app {

// Notes under the views that need no answer, so that nothing waits on a message box: a
// compared file that changed or is gone, the warnings of a load. A note is a few lines of
// text and, at most, one button that acts on it; the area hides while it has none.
class NoticeArea : public QFrame {
  Q_OBJECT

 public:
  // A note: its lines, and the text of its button (none when empty).
  struct Note {
    QStringList lines;
    QString action;
  };

  explicit NoticeArea(QWidget* parent = nullptr);

  // Shows the note that `make` gives, in place of what the area showed; the note is made
  // again for each new language (Retranslate).
  void Show(std::function<Note()> make);
  void Clear();
  void Retranslate();
  QStringList Lines() const { return lines_; }

 signals:
  void actionClicked();

 private:
  std::function<Note()> make_;
  QStringList lines_;
  QLabel* text_;
  QPushButton* action_;
  QToolButton* dismiss_;
};

}  // namespace duomira::app
