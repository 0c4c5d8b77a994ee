#pragma once

#include <QLayout>
#include <QList>

namespace duomira::app {

// Lays its widgets out left to right at their preferred sizes and, where the width runs
// out, goes on in a line below, so that a row of controls stays whole in a narrow window.
// An item added with `stretch` takes what is left of its line.
class FlowLayout : public QLayout {
 public:
  explicit FlowLayout(QWidget* parent = nullptr, int spacing = 6);
  ~FlowLayout() override;

  void AddWidget(QWidget* widget, bool stretch = false);

  void addItem(QLayoutItem* item) override;
  int count() const override { return static_cast<int>(items_.size()); }
  QLayoutItem* itemAt(int index) const override { return items_.value(index); }
  QLayoutItem* takeAt(int index) override;
  QSize sizeHint() const override;
  QSize minimumSize() const override;
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  void setGeometry(const QRect& rect) override;
  Qt::Orientations expandingDirections() const override { return {}; }

 private:
  // Places the items in rect (only measures when place is false); the height it takes.
  int Arrange(const QRect& rect, bool place) const;

  QList<QLayoutItem*> items_;
  QList<bool> stretches_;
};

}  // namespace duomira::app
