/*
 * Builds a captioned grid of radio buttons and keeps the selection as the checked button's id,
 * which is the item's position in the constructor's list.
 */
#include "app/radio_group.h"

#include <QGridLayout>
#include <QRadioButton>
#include <algorithm>

namespace duomira::app {

RadioGroup::RadioGroup(QWidget* parent, const char* name, const QString& caption, const QStringList& items, int columns)
    : QGroupBox(caption, parent) {
  setObjectName(QLatin1String(name));
  auto* layout = new QGridLayout(this);
  layout->setContentsMargins(8, 2, 4, 2);
  layout->setSpacing(0);
  // The row count is rounded up and columns fill top to bottom: 5 items in 2 columns give 3 rows,
  // items 0–2 in column 0 and 3–4 in column 1. columns must be at least 1; with no items the loop
  // never divides by rows.
  const int rows = (static_cast<int>(items.size()) + columns - 1) / columns;
  for (int i = 0; i < items.size(); ++i) {
    auto* button = new QRadioButton(items[i], this);
    // The id i is what ItemIndex later returns through checkedId.
    buttons_.addButton(button, i);
    layout->addWidget(button, i % rows, i / rows);
  }
}

void RadioGroup::SetItemIndex(int index) {
  // With no items Count is 0, the range is −1 to −1, and every call clears.
  index = std::clamp(index, -1, Count() - 1);
  if (index >= 0) {
    buttons_.button(index)->setChecked(true);
    return;
  }
  // An exclusive group refuses to leave every button unchecked.
  buttons_.setExclusive(false);
  for (QAbstractButton* button : buttons_.buttons()) button->setChecked(false);
  buttons_.setExclusive(true);
}

void RadioGroup::SetItemText(int index, const QString& text) { buttons_.button(index)->setText(text); }

}  // namespace duomira::app
