#pragma once

#include <QAbstractScrollArea>
#include <cstdint>
#include <memory>
#include <optional>

#include "app/byte_layout.h"
#include "compare/aligned_rows.h"
#include "compare/comparison.h"

namespace duomira::app {

// Two images aligned by address, in rows of 16 addresses: each row shows the address,
// file 1's bytes, file 2's bytes and, unless hidden, each file's bytes as ASCII. The
// layout follows the view's width (ChooseByteLayout): side by side where a row fits,
// otherwise file 2's bytes in the line under file 1's, 8 or 4 of them a line, so that both
// files' bytes are always in view. A byte the report lists as a difference is highlighted
// by a background colour and in bold underlined type; an address only one image defines
// shows "--" in the other's column; a byte the comparison ignored is hatched and grey; a
// stretch of whole rows neither image defines is one folded row. With the builds' symbols,
// each row names the places its bytes lie in, after its bytes where the view has room and
// in the tip of its bytes. Only the rows on screen are drawn, so that a span of 4 GiB opens at once and
// memory does not grow with it.
class SideBySideView : public QAbstractScrollArea {
  Q_OBJECT

 public:
  explicit SideBySideView(QWidget* parent = nullptr);

  // Shows a comparison (nullptr: nothing), from its first row.
  void SetComparison(std::shared_ptr<const compare::Comparison> comparison);
  bool HasComparison() const { return comparison_ != nullptr; }
  void SetAsciiShown(bool shown);
  bool AsciiShown() const { return asciiShown_; }
  const ByteLayout& Layout() const { return layout_; }

  // Brings the row of the address into view and marks the address; the current
  // difference becomes the first one at or after it.
  void GoToAddress(std::uint32_t address);
  // Moves to the next or previous difference; false (and nothing moves) when there is none.
  bool NextDifference();
  bool PreviousDifference();

  // Where the view stands, to stand there again over a new comparison of the same files.
  struct Place {
    std::uint32_t topAddress = 0;
    std::optional<std::uint32_t> marked;
  };
  Place CurrentPlace() const;
  void RestorePlace(const Place& place);

  std::optional<std::uint32_t> MarkedAddress() const { return marked_; }
  // "差异 k / n": the current difference among all of them ("-" for k before any); with
  // symbols, then the place of the marked address: "差异 k / n · main+0x1C".
  QString PositionText() const;
  // The places in the builds that a row's bytes lie in, "main+0x10, helper"; empty for a
  // folded row and without symbols.
  QString RowPlaces(std::uint64_t row) const;
  std::uint64_t RowCount() const { return rows_ ? rows_->RowCount() : 0; }
  std::uint64_t TopRow() const;
  // A row as plain text: "ADDRESS  B1 … | B2 …" ("--" where a file leaves the address
  // undefined, blanks where neither defines it), a folded row as its one line; with
  // markDifferences each differing byte stands in brackets and each ignored one in braces.
  QString RowText(std::uint64_t row, bool markDifferences) const;
  // Where file (0 or 1)'s byte at the address is drawn in the viewport; an empty rectangle
  // when its row is not on screen.
  QRect ByteRect(int file, std::uint32_t address) const;

 signals:
  // The marked address or the current difference changed.
  void positionChanged();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  bool viewportEvent(QEvent* event) override;

 private:
  qreal LineHeight() const;
  qreal CharWidth() const;
  // Rows that fit the viewport below the column heads, counting each as a full row.
  std::uint64_t VisibleRows() const;
  void Relayout();
  void ScrollToRow(std::uint64_t row);
  void Mark(std::uint32_t address);
  // The top of a row on screen, in the viewport; nothing when it is not on screen.
  std::optional<qreal> RowTop(std::uint64_t row) const;
  // The line of a row that shows a file's k-th byte of the row, and that byte's place in it.
  int LineOf(int file, unsigned k) const;
  // The address of the byte cell under a point of the viewport, in either file's line.
  std::optional<std::uint32_t> AddressAt(const QPoint& point) const;
  // The place of an address in the builds, as the reports name it; empty without symbols.
  QString PlaceOf(std::uint32_t address) const;

  std::shared_ptr<const compare::Comparison> comparison_;
  std::optional<compare::AlignedRows> rows_;
  bool asciiShown_ = true;
  ByteLayout layout_;
  std::optional<std::uint32_t> marked_;
  std::optional<std::size_t> current_;  // index of the current difference in the report
};

}  // namespace duomira::app
