#pragma once

#include <QObject>
#include <QStringList>
#include <functional>

namespace duomira::app {

// Takes files dropped from the file manager onto the widgets it watches and hands their
// paths on; drops of other things (plain text), or of fewer files than it needs, pass on
// untouched.
class FileDropFilter : public QObject {
 public:
  // take(paths) gets the dropped files, at least `fewest` of them.
  FileDropFilter(std::function<void(const QStringList&)> take, QObject* parent, int fewest = 1);
  // Starts watching a widget: it accepts drops from now on.
  void Watch(QWidget* widget);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::function<void(const QStringList&)> take_;
  int fewest_;
};

}  // namespace duomira::app
