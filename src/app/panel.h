#pragma once

#include <QColor>
#include <QFrame>

namespace duomira::app {

// A coloured panel with the classic one-pixel bevels: an outer and an inner edge, each
// raised, lowered or absent. Children aligned to an edge sit inside the bevels.
class Panel : public QFrame {
 public:
  enum class Bevel { kNone, kRaised, kLowered };

  Panel(QWidget* parent, const char* name, const QColor& colour, Bevel outer, Bevel inner = Bevel::kNone);

  // How far the bevels reach into the panel.
  int Inset() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Bevel outer_;
  Bevel inner_;
};

}  // namespace duomira::app
