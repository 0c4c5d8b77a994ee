#pragma once

#include <QLabel>
#include <QMouseEvent>

namespace duomira::app {

// A label that reports clicks, for the link at the foot of the window.
class ClickableLabel : public QLabel {
  Q_OBJECT

 public:
  using QLabel::QLabel;

 signals:
  void clicked();

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit clicked();
  }
};

}  // namespace duomira::app
