#include "app/flow_layout.h"

#include <QWidget>
#include <QWidgetItem>
#include <algorithm>

namespace duomira::app {

FlowLayout::FlowLayout(QWidget* parent, int spacing) : QLayout(parent) {
  setSpacing(spacing);
  setContentsMargins(0, 0, 0, 0);
}

FlowLayout::~FlowLayout() {
  while (QLayoutItem* item = takeAt(0)) delete item;
}

void FlowLayout::AddWidget(QWidget* widget, bool stretch) {
  addChildWidget(widget);
  items_ << new QWidgetItem(widget);
  stretches_ << stretch;
  invalidate();
}

void FlowLayout::addItem(QLayoutItem* item) {
  items_ << item;
  stretches_ << false;
}

QLayoutItem* FlowLayout::takeAt(int index) {
  if (index < 0 || index >= items_.size()) return nullptr;
  stretches_.removeAt(index);
  return items_.takeAt(index);
}

QSize FlowLayout::sizeHint() const {
  int width = 0;
  int height = 0;
  for (const QLayoutItem* item : items_) {
    width += item->sizeHint().width() + (width > 0 ? spacing() : 0);
    height = std::max(height, item->sizeHint().height());
  }
  const QMargins margins = contentsMargins();
  return {width + margins.left() + margins.right(), height + margins.top() + margins.bottom()};
}

QSize FlowLayout::minimumSize() const {
  QSize size;
  for (const QLayoutItem* item : items_) size = size.expandedTo(item->minimumSize());
  const QMargins margins = contentsMargins();
  return size + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

int FlowLayout::heightForWidth(int width) const { return Arrange(QRect(0, 0, width, 0), false); }

void FlowLayout::setGeometry(const QRect& rect) {
  QLayout::setGeometry(rect);
  Arrange(rect, true);
}

int FlowLayout::Arrange(const QRect& rect, bool place) const {
  const QRect area = rect.marginsRemoved(contentsMargins());
  int y = area.top();
  int first = 0;  // the first item of the line being laid out
  while (first < items_.size()) {
    // As many items as fit the width, at least one.
    int last = first;
    int used = items_[first]->sizeHint().width();
    while (last + 1 < items_.size() && used + spacing() + items_[last + 1]->sizeHint().width() <= area.width()) {
      used += spacing() + items_[++last]->sizeHint().width();
    }
    int lineHeight = 0;
    for (int i = first; i <= last; ++i) lineHeight = std::max(lineHeight, items_[i]->sizeHint().height());
    if (place) {
      const int spare = std::max(0, area.width() - used);
      int x = area.left();
      for (int i = first; i <= last; ++i) {
        const QSize hint = items_[i]->sizeHint();
        const int width = std::min(hint.width() + (stretches_[i] ? spare : 0), area.width());
        items_[i]->setGeometry(QRect(x, y + (lineHeight - hint.height()) / 2, width, hint.height()));
        x += width + spacing();
      }
    }
    y += lineHeight + spacing();
    first = last + 1;
  }
  return y - spacing() - area.top() + contentsMargins().top() + contentsMargins().bottom();
}

}  // namespace duomira::app
