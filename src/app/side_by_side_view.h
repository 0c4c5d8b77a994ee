#pragma once

#include <QAbstractScrollArea>
#include <cstdint>
#include <memory>
#include <optional>

#include "compare/aligned_rows.h"
#include "compare/comparison.h"

namespace duomira::app {

// Two images side by side, aligned by address: a row of 16 addresses shows the address,
// file 1's bytes, file 2's bytes and, unless hidden, each file's bytes as ASCII. A byte the
// report lists as a difference is highlighted by a background colour and in bold
// underlined type; an address only one image defines shows "--" in the other's column; a
// stretch of whole rows neither image defines is one folded row. Only the rows on screen
// are drawn, so that a span of 4 GiB opens at once and memory does not grow with it.
class SideBySideView : public QAbstractScrollArea {
  Q_OBJECT

 public:
  explicit SideBySideView(QWidget* parent = nullptr);

  // Shows a comparison (nullptr: nothing), from its first row.
  void SetComparison(std::shared_ptr<const compare::Comparison> comparison);
  bool HasComparison() const { return comparison_ != nullptr; }
  void SetAsciiShown(bool shown);
  bool AsciiShown() const { return asciiShown_; }

  // Brings the row of the address into view and marks the address; the current
  // difference becomes the first one at or after it.
  void GoToAddress(std::uint32_t address);
  // Moves to the next or previous difference; false (and nothing moves) when there is none.
  bool NextDifference();
  bool PreviousDifference();

  std::optional<std::uint32_t> MarkedAddress() const { return marked_; }
  // "差异 k / n": the current difference among all of them ("-" for k before any).
  QString PositionText() const;
  std::uint64_t RowCount() const { return rows_ ? rows_->RowCount() : 0; }
  std::uint64_t TopRow() const;
  // A row as plain text: "ADDRESS  B1 … | B2 …" ("--" where a file leaves the address
  // undefined, blanks where neither defines it), a folded row as its one line; with
  // markDifferences each differing byte stands in brackets.
  QString RowText(std::uint64_t row, bool markDifferences) const;

 signals:
  // The marked address or the current difference changed.
  void positionChanged();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  // Columns of the layout, in characters of the fixed-pitch font.
  struct Layout {
    int address;
    int hex1;
    int ascii1;
    int hex2;
    int ascii2;
    int width;
  };
  Layout Columns() const;
  int RowHeight() const;
  int CharWidth() const;
  std::uint64_t VisibleRows() const;
  void Relayout();
  void ScrollToRow(std::uint64_t row);
  void MoveToDifference(std::size_t index);

  std::shared_ptr<const compare::Comparison> comparison_;
  std::optional<compare::AlignedRows> rows_;
  bool asciiShown_ = true;
  std::optional<std::uint32_t> marked_;
  std::optional<std::size_t> current_;  // index of the current difference in the report
};

}  // namespace duomira::app
