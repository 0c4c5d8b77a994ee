/*
 * Draws the report pane as rows: each report line is one row, and each text line after them takes
 * as many rows as WrapLine cuts it into at the current width. Relayout measures only the text
 * lines into textRowStarts_ and sizes the scroll bar in rows; RowAt and FirstRowOf map between
 * rows and lines, and paintEvent fetches and draws just the rows in view. The selection is an
 * anchor line and a cursor line, moved by MoveCursor from keys and the mouse. Every content change
 * goes through ContentChanged.
 */
#include "app/pane_view.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <climits>

#include "app/window_texts.h"

namespace duomira::app {
namespace {

constexpr int kMargin = 2;

// The byte count of a UTF-8 sequence from its lead byte; any byte below 0xC0, ASCII or a stray
// continuation byte, counts as one.
std::size_t CharacterLength(unsigned char lead) {
  if (lead < 0xC0) return 1;
  return lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
}

}  // namespace

std::vector<std::string_view> WrapLine(std::string_view line, int columns) {
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  int used = 0;
  for (std::size_t i = 0; i < line.size();) {
    // The min keeps a sequence cut off at the line's end from reaching past it.
    const std::size_t length = std::min(CharacterLength(static_cast<unsigned char>(line[i])), line.size() - i);
    const int width = length == 1 ? 1 : 2;
    // A break needs at least one character in the piece, so a character wider than columns still
    // goes alone. With columns 2, "abcde" gives "ab", "cd", "e": at i 2, used is 2 and one more
    // would make 3.
    if (used + width > columns && i > start) {
      pieces.push_back(line.substr(start, i - start));
      start = i;
      used = 0;
    }
    used += width;
    i += length;
  }
  // The rest goes in even when empty, so an empty line still takes one row.
  pieces.push_back(line.substr(start));
  return pieces;
}

PaneView::PaneView(QWidget* parent) : QAbstractScrollArea(parent) {
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setFocusPolicy(Qt::StrongFocus);
  viewport()->setCursor(Qt::IBeamCursor);
  viewport()->setBackgroundRole(QPalette::Base);
  // Gives textRowStarts_ its single total entry, which RowCount reads with back().
  Relayout();
}

void PaneView::ReplaceWithReport(std::shared_ptr<const compare::DifferenceReport> report) {
  content_.ReplaceWithReport(std::move(report));
  ContentChanged(true);
}

void PaneView::ReplaceWithText(std::vector<std::string> lines) {
  content_.ReplaceWithText(std::move(lines));
  ContentChanged(true);
}

void PaneView::Clear() {
  content_.Clear();
  ContentChanged(true);
}

void PaneView::AppendLine(std::string line) {
  content_.AppendLine(std::move(line));
  ContentChanged(false);
}

void PaneView::ContentChanged(bool toTop) {
  if (toTop) {
    hasSelection_ = false;
    // Replaced content may be shorter than the old selection, so the selection is dropped; an
    // appended line leaves the selection and the scroll position as they were.
    anchor_ = cursor_ = 0;
  }
  Relayout();
  if (toTop) verticalScrollBar()->setValue(0);
  viewport()->update();
}

int PaneView::RowHeight() const { return std::max(1, fontMetrics().lineSpacing()); }

std::size_t PaneView::VisibleRows() const {
  return static_cast<std::size_t>(std::max(1, (viewport()->height() - kMargin) / RowHeight()));
}

void PaneView::Relayout() {
  const int charWidth = std::max(1, fontMetrics().horizontalAdvance(QLatin1Char('0')));
  // At least two columns however narrow the pane; the advance of '0' stands for each ASCII
  // character of the fixed-pitch font.
  wrapColumns_ = std::max(2, (viewport()->width() - 2 * kMargin) / charWidth);
  // Report lines are short and never wrap; only the few text lines after them are measured.
  const std::vector<std::string>& text = content_.TextLines();
  textRowStarts_.resize(text.size() + 1);
  textRowStarts_[0] = 0;
  for (std::size_t i = 0; i < text.size(); ++i)
    textRowStarts_[i + 1] = textRowStarts_[i] + WrapLine(text[i], wrapColumns_).size();

  const std::size_t rows = RowCount();
  const std::size_t visible = VisibleRows();
  // The range counts the top row's positions, so the last row can reach the bottom of the view but
  // no further; QScrollBar holds an int, hence the cap.
  verticalScrollBar()->setRange(0, static_cast<int>(std::min<std::size_t>(rows > visible ? rows - visible : 0, INT_MAX)));
  verticalScrollBar()->setPageStep(static_cast<int>(visible));
  verticalScrollBar()->setSingleStep(1);
}

std::size_t PaneView::RowCount() const { return content_.ReportLineCount() + textRowStarts_.back(); }

PaneView::RowPosition PaneView::RowAt(std::size_t row) const {
  const std::size_t reportLines = content_.ReportLineCount();
  if (row < reportLines) return {row, 0};
  const std::size_t textRow = row - reportLines;
  const auto next = std::upper_bound(textRowStarts_.begin(), textRowStarts_.end(), textRow);
  const auto line = static_cast<std::size_t>(next - textRowStarts_.begin()) - 1;
  return {reportLines + line, textRow - textRowStarts_[line]};
}

std::size_t PaneView::FirstRowOf(std::size_t line) const {
  const std::size_t reportLines = content_.ReportLineCount();
  return line < reportLines ? line : reportLines + textRowStarts_[line - reportLines];
}

std::size_t PaneView::TopLine() const {
  return RowCount() == 0 ? 0 : RowAt(static_cast<std::size_t>(verticalScrollBar()->value())).line;
}

void PaneView::ScrollToLine(std::size_t line) {
  if (content_.LineCount() == 0) return;
  verticalScrollBar()->setValue(
      static_cast<int>(std::min<std::size_t>(FirstRowOf(std::min(line, content_.LineCount() - 1)), INT_MAX)));
}

std::size_t PaneView::LineAtY(int y) const {
  const std::size_t rows = RowCount();
  if (rows == 0) return 0;
  // A click in the top margin counts as the first row on screen; rows past the end fall on the
  // last line.
  const long long row = verticalScrollBar()->value() + std::max(0, y - kMargin) / RowHeight();
  return RowAt(std::min(static_cast<std::size_t>(row), rows - 1)).line;
}

void PaneView::paintEvent(QPaintEvent*) {
  QPainter painter(viewport());
  const std::size_t rows = RowCount();
  const int height = RowHeight();
  const int ascent = fontMetrics().ascent();
  const auto [selectedFirst, selectedLast] = Selection();
  std::size_t row = static_cast<std::size_t>(verticalScrollBar()->value());
  // A wrapped line spans consecutive rows, so it is fetched and wrapped once; pieces point into
  // text, which is only replaced together with them.
  std::size_t cachedLine = SIZE_MAX;
  std::vector<std::string_view> pieces;
  std::string text;
  for (int y = kMargin; row < rows && y < viewport()->height(); ++row, y += height) {
    const RowPosition position = RowAt(row);
    if (position.line != cachedLine) {
      cachedLine = position.line;
      text = content_.Line(position.line);
      pieces = WrapLine(text, wrapColumns_);
    }
    const bool selected = position.line >= selectedFirst && position.line < selectedLast;
    if (selected) painter.fillRect(0, y, viewport()->width(), height, palette().highlight());
    painter.setPen(selected ? palette().highlightedText().color() : palette().text().color());
    const std::string_view piece = pieces[position.piece];
    painter.drawText(kMargin, y + ascent, QString::fromUtf8(piece.data(), static_cast<qsizetype>(piece.size())));
  }
}

void PaneView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  Relayout();
}

std::pair<std::size_t, std::size_t> PaneView::Selection() const {
  if (!hasSelection_ || content_.LineCount() == 0) return {0, 0};
  // Both ends are selected lines, so one is added to make the range half-open: anchor 5 and cursor
  // 3 give [3, 6).
  return {std::min(anchor_, cursor_), std::max(anchor_, cursor_) + 1};
}

void PaneView::SelectAll() {
  if (content_.LineCount() == 0) return;
  hasSelection_ = true;
  anchor_ = 0;
  cursor_ = content_.LineCount() - 1;
  viewport()->update();
}

void PaneView::CopySelection() const {
  const auto [first, last] = Selection();
  if (first == last) return;
  std::string text = content_.Text(first, last, "\n");
  text.pop_back();  // no line feed after the last line
  QApplication::clipboard()->setText(QString::fromStdString(text));
}

void PaneView::MoveCursor(std::size_t line, bool extend) {
  if (content_.LineCount() == 0) return;
  // Clamping here lets callers overshoot, as Page Down and Down do.
  line = std::min(line, content_.LineCount() - 1);
  // Extending keeps an existing anchor; extending with nothing selected anchors at the previous
  // cursor, and a plain move anchors at the new line, selecting it alone.
  if (!extend || !hasSelection_) anchor_ = extend ? cursor_ : line;
  cursor_ = line;
  hasSelection_ = true;
  EnsureCursorVisible();
  viewport()->update();
}

void PaneView::EnsureCursorVisible() {
  const auto row = static_cast<long long>(FirstRowOf(cursor_));
  const long long top = verticalScrollBar()->value();
  const auto visible = static_cast<long long>(VisibleRows());
  if (row < top) verticalScrollBar()->setValue(static_cast<int>(row));
  // Scrolls only as far as needed: up to the cursor's first row, or down until that row is the
  // last one visible.
  if (row >= top + visible) verticalScrollBar()->setValue(static_cast<int>(row - visible + 1));
}

void PaneView::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::SelectAll)) return SelectAll();
  if (event->matches(QKeySequence::Copy)) return CopySelection();
  const std::size_t lines = content_.LineCount();
  if (lines == 0) return QAbstractScrollArea::keyPressEvent(event);
  const bool extend = event->modifiers() & Qt::ShiftModifier;
  const std::size_t page = VisibleRows();
  // With no selection, keys start from the line at the top, and Down then selects that line itself
  // rather than the next one.
  const std::size_t current = hasSelection_ ? cursor_ : TopLine();
  switch (event->key()) {
    case Qt::Key_Up: return MoveCursor(current == 0 ? 0 : current - 1, extend);
    case Qt::Key_Down: return MoveCursor(hasSelection_ ? current + 1 : current, extend);
    case Qt::Key_PageUp: return MoveCursor(current > page ? current - page : 0, extend);
    case Qt::Key_PageDown: return MoveCursor(current + page, extend);
    case Qt::Key_Home: return MoveCursor(0, extend);
    case Qt::Key_End: return MoveCursor(lines - 1, extend);
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (hasSelection_) emit lineActivated(cursor_);
      return;
    default: return QAbstractScrollArea::keyPressEvent(event);
  }
}

void PaneView::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton && hasSelection_) return;  // keep the selection for the menu
  MoveCursor(LineAtY(event->position().toPoint().y()), event->modifiers() & Qt::ShiftModifier);
}

void PaneView::mouseMoveEvent(QMouseEvent* event) {
  if (!(event->buttons() & Qt::LeftButton)) return;
  const int y = event->position().toPoint().y();
  // Dragging past an edge scrolls on, a row per move.
  if (y < 0) verticalScrollBar()->setValue(verticalScrollBar()->value() - 1);
  if (y > viewport()->height()) verticalScrollBar()->setValue(verticalScrollBar()->value() + 1);
  // y is clamped into the pane so LineAtY picks the row at the edge, and the selection always
  // extends while dragging.
  MoveCursor(LineAtY(std::clamp(y, 0, viewport()->height() - 1)), true);
}

void PaneView::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || content_.LineCount() == 0) return;
  emit lineActivated(LineAtY(event->position().toPoint().y()));
}

void PaneView::contextMenuEvent(QContextMenuEvent* event) {
  QMenu menu(this);
  // Qt's own translation contexts are used so that Qt's translations, when loaded, give these
  // words in the current language.
  QAction* copy = menu.addAction(QCoreApplication::translate("QWidgetTextControl", "&Copy"), this, &PaneView::CopySelection);
  copy->setEnabled(Selection().first != Selection().second);
  menu.addAction(QCoreApplication::translate("QWidgetTextControl", "Select All"), this, &PaneView::SelectAll);
  menu.addSeparator();
  menu.addAction(QCoreApplication::translate("QFileDialog", "Save As") + QStringLiteral("..."), this, &PaneView::saveAsRequested);
  // The report in machine-readable forms, while the pane shows one.
  QAction* csv = menu.addAction(Shown(texts_of_window::kExportCsv), this, &PaneView::exportCsvRequested);
  QAction* json = menu.addAction(Shown(texts_of_window::kExportJson), this, &PaneView::exportJsonRequested);
  csv->setEnabled(exportEnabled_);
  json->setEnabled(exportEnabled_);
  menu.exec(event->globalPos());
}

}  // namespace duomira::app
