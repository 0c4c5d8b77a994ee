/*
 * Paints a coloured frame with up to two one-pixel bevels: the outer one on the widget's edge, and
 * the inner one a pixel inside it when there is an outer one, or on the edge when there is not.
 * Inset tells how many pixels the bevels take on each side.
 */
#include "app/panel.h"

#include <QPainter>

namespace duomira::app {
namespace {

void DrawBevel(QPainter& painter, QRect rect, Panel::Bevel bevel, const QPalette& palette) {
  if (bevel == Panel::Bevel::kNone) return;
  const QColor light = palette.color(QPalette::Light);
  const QColor dark = palette.color(QPalette::Dark);
  // Raised is lit on the top and left and shaded on the bottom and right; sunken swaps the two.
  const QColor& topLeft = bevel == Panel::Bevel::kRaised ? light : dark;
  const QColor& bottomRight = bevel == Panel::Bevel::kRaised ? dark : light;
  painter.setPen(topLeft);
  painter.drawLine(rect.topLeft(), rect.topRight());
  painter.drawLine(rect.topLeft(), rect.bottomLeft());
  painter.setPen(bottomRight);
  painter.drawLine(rect.bottomLeft(), rect.bottomRight());
  painter.drawLine(rect.topRight(), rect.bottomRight());
}

}  // namespace

Panel::Panel(QWidget* parent, const char* name, const QColor& colour, Bevel outer, Bevel inner)
    : QFrame(parent), outer_(outer), inner_(inner) {
  setObjectName(QLatin1String(name));
  QPalette colours = palette();
  colours.setColor(QPalette::Window, colour);
  setPalette(colours);
  // Auto-fill makes the widget paint its palette's Window colour behind the frame.
  setAutoFillBackground(true);
}

int Panel::Inset() const { return (outer_ != Bevel::kNone ? 1 : 0) + (inner_ != Bevel::kNone ? 1 : 0); }

void Panel::paintEvent(QPaintEvent* event) {
  QFrame::paintEvent(event);
  QPainter painter(this);
  QRect edge = rect();
  DrawBevel(painter, edge, outer_, palette());
  if (outer_ != Bevel::kNone) edge.adjust(1, 1, -1, -1);
  DrawBevel(painter, edge, inner_, palette());
}

}  // namespace duomira::app
