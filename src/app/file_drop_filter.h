#pragma once

#include <QLineEdit>
#include <QObject>

namespace duomira::app {

// Takes a file dropped from the file manager onto the widgets it watches and puts its
// path into a name box; other drops (plain text) pass on untouched.
class FileDropFilter : public QObject {
 public:
  FileDropFilter(QLineEdit* nameBox, QObject* parent);
  // Starts watching a widget: it accepts drops from now on.
  void Watch(QWidget* widget);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QLineEdit* nameBox_;
};

}  // namespace duomira::app
