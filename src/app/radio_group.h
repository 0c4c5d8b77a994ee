#pragma once

#include <QButtonGroup>
#include <QGroupBox>
#include <QStringList>

namespace duomira::app {

// A captioned group of radio buttons laid out in columns whose selection is an item index:
// −1 when no item is selected.
class RadioGroup : public QGroupBox {
 public:
  RadioGroup(QWidget* parent, const char* name, const QString& caption, const QStringList& items, int columns);

  int ItemIndex() const { return buttons_.checkedId(); }
  // Clamps to the items: below −1 selects nothing, past the last item selects the last.
  void SetItemIndex(int index);
  // Replaces an item's text, keeping the selection.
  void SetItemText(int index, const QString& text);
  int Count() const { return static_cast<int>(buttons_.buttons().size()); }

 private:
  QButtonGroup buttons_;
};

}  // namespace duomira::app
