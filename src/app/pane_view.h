#pragma once

#include <QAbstractScrollArea>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/pane_content.h"

namespace duomira::app {

// The report pane: a read-only text view that draws only the lines on screen, so a report
// of millions of lines appears at once and scrolls smoothly. Text lines wrap at the pane's
// width, counting a Chinese character as two columns of the fixed-pitch font; lines are
// selected whole, with the mouse or the keyboard, and copied as text.
class PaneView : public QAbstractScrollArea {
  Q_OBJECT

 public:
  explicit PaneView(QWidget* parent = nullptr);

  const PaneContent& content() const { return content_; }
  void ReplaceWithReport(std::shared_ptr<const compare::DifferenceReport> report);
  void ReplaceWithText(std::vector<std::string> lines);
  void Clear();
  void AppendLine(std::string line);

  // The selected lines as [first, last), empty when nothing is selected.
  std::pair<std::size_t, std::size_t> Selection() const;
  void SelectAll();
  void CopySelection() const;
  // The first line at the top of the pane; ScrollToLine puts a line there, as far as the
  // lines after it allow.
  std::size_t TopLine() const;
  void ScrollToLine(std::size_t line);
  // Whether the context menu offers to export the report the pane shows.
  void SetExportEnabled(bool enabled) { exportEnabled_ = enabled; }

 signals:
  // The user asked to save the whole pane as a text file.
  void saveAsRequested();
  // The user asked to export the report as CSV or as JSON.
  void exportCsvRequested();
  void exportJsonRequested();
  // The user double-clicked a line or pressed Enter on it.
  void lineActivated(std::size_t line);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  struct RowPosition {
    std::size_t line;
    std::size_t piece;  // which wrapped piece of the line
  };

  void ContentChanged(bool toTop);
  void Relayout();
  std::size_t RowCount() const;
  RowPosition RowAt(std::size_t row) const;
  std::size_t FirstRowOf(std::size_t line) const;
  std::size_t VisibleRows() const;
  std::size_t LineAtY(int y) const;
  void MoveCursor(std::size_t line, bool extend);
  void EnsureCursorVisible();
  int RowHeight() const;

  PaneContent content_;
  int wrapColumns_ = 80;
  // Row where each text line after the report starts, counted from the first text line;
  // one more entry holds the total. Report lines never wrap: one row each.
  std::vector<std::size_t> textRowStarts_;
  bool hasSelection_ = false;
  bool exportEnabled_ = false;
  std::size_t anchor_ = 0;
  std::size_t cursor_ = 0;
};

// Splits a UTF-8 line into pieces of at most `columns` columns, an ASCII character taking
// one column and any other two; an empty line is one empty piece.
std::vector<std::string_view> WrapLine(std::string_view line, int columns);

}  // namespace duomira::app
