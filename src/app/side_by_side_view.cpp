/*
 * Draws a comparison's aligned rows by hand in the viewport of a scroll area. The vertical bar
 * counts rows, not pixels: TopRow is its value, and every geometry method walks down from that
 * row. The horizontal bar counts pixels. Relayout recomputes the ByteLayout and both bars' ranges
 * from the font and viewport size, and it runs after any change of size, comparison or ASCII
 * switch. Mark is reached through GoToAddress, the difference steps, clicks and RestorePlace. It
 * sets the marked address and the current difference, scrolls, and emits positionChanged.
 * Painting, hit tests and tips all rebuild a row's bytes from the two images when they need them.
 */
#include "app/side_by_side_view.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>
#include <algorithm>
#include <climits>
#include <cmath>

#include "app/window_texts.h"
#include "compare/difference_names.h"
#include "compare/report_text.h"
#include "image/hex_digits.h"
#include "image/hex_number.h"

namespace duomira::app {
namespace {

constexpr int kMargin = 4;
// The row masks from DifferencesInRow and IgnoredInRow are 16-bit, with bit k for the byte at the
// row's address plus k.
constexpr unsigned kRowBytes = compare::AlignedRows::kRowBytes;
const QColor kDifferenceBackground(0xFF, 0xC8, 0xC8);
const QColor kFoldedBackground(0xEE, 0xEE, 0xEE);
const QColor kMarkFrame(0x20, 0x60, 0xD0);
const QColor kIgnoredHatch(0xB4, 0xB4, 0xB4);
// Room a row's places need beside it before they are drawn there, in columns.
constexpr int kPlacesRoom = 8;
// Each file's lines in a light form of its block's colour, where they take turns.
const QColor kFileTints[] = {QColor(0xE4, 0xEF, 0xFB), QColor(0xE6, 0xF2, 0xE6)};

// The table is indexed by the byte and holds two characters for each: 0x3A gives "3A".
QString HexPair(std::uint8_t byte) { return QString::fromLatin1(image::kUpperHexPairs[byte].data(), 2); }

// Only printable ASCII, 0x20 to 0x7E, shows as itself; control and high bytes show as a dot.
QChar AsciiOf(std::uint8_t byte) { return byte >= 0x20 && byte < 0x7F ? QChar(byte) : QChar('.'); }

// The text of one byte cell: its byte, "--" where only the other file defines the address,
// blanks where neither does.
QString CellText(const compare::RowBytes& own, const compare::RowBytes& other, unsigned k) {
  // One row can mix all three cases: a byte both files define shows in both blocks, while one only
  // file 2 defines shows "--" in file 1's block.
  if (own.Defines(k)) return HexPair(own.values[k]);
  return other.Defines(k) ? QStringLiteral("--") : QStringLiteral("  ");
}

// Digits enough for the highest address either image defines, at least 4.
int AddressDigits(const compare::Comparison* comparison) {
  // With no comparison, 8 digits are reserved.
  if (comparison == nullptr) return 8;
  std::uint32_t highest = 0;
  for (const image::FirmwareImage* image : {&comparison->image1, &comparison->image2}) {
    // An image with no range adds nothing, so two empty images give AddressWidth(0).
    if (const auto range = image->range()) highest = std::max(highest, range->last);
  }
  return compare::AddressWidth(highest);
}

QString AddressText(std::uint32_t address, int digits) {
  // 0x1F0 with 4 digits gives "01F0"; rightJustified only pads, so a wider number is never cut.
  return QString::number(address, 16).toUpper().rightJustified(digits, QLatin1Char('0'));
}

}  // namespace

SideBySideView::SideBySideView(QWidget* parent) : QAbstractScrollArea(parent) {
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setFocusPolicy(Qt::StrongFocus);
  viewport()->setBackgroundRole(QPalette::Base);
  // Scrolling changes only what is drawn, so each bar's change just repaints the viewport.
  connect(verticalScrollBar(), &QScrollBar::valueChanged, viewport(), qOverload<>(&QWidget::update));
  connect(horizontalScrollBar(), &QScrollBar::valueChanged, viewport(), qOverload<>(&QWidget::update));
  // Relayout runs here so that the layout and the bar ranges exist before the first paint, with no
  // comparison yet.
  Relayout();
}

void SideBySideView::SetComparison(std::shared_ptr<const compare::Comparison> comparison) {
  comparison_ = std::move(comparison);
  // The rows are rebuilt for the new images. The old mark and current difference refer to the old
  // report, so they are dropped before Relayout counts the new rows.
  rows_.reset();
  if (comparison_) rows_.emplace(comparison_->image1, comparison_->image2);
  marked_.reset();
  current_.reset();
  Relayout();
  verticalScrollBar()->setValue(0);
  viewport()->update();
  emit positionChanged();
}

void SideBySideView::SetAsciiShown(bool shown) {
  asciiShown_ = shown;
  Relayout();
  viewport()->update();
}

// The line height is rounded up to whole pixels so row tops stay integral. Both metrics are kept
// at least 1, so divisions by them stay finite.
qreal SideBySideView::LineHeight() const { return std::ceil(std::max<qreal>(1, QFontMetricsF(font()).lineSpacing())); }
qreal SideBySideView::CharWidth() const { return std::max<qreal>(1, QFontMetricsF(font()).horizontalAdvance(QLatin1Char('0'))); }

std::uint64_t SideBySideView::VisibleRows() const {
  // The first line holds the column heads.
  const int lines = static_cast<int>((viewport()->height() - 2 * kMargin) / LineHeight()) - 1;
  return static_cast<std::uint64_t>(std::max(1, lines / layout_.LinesPerRow()));
}

std::uint64_t SideBySideView::TopRow() const { return static_cast<std::uint64_t>(verticalScrollBar()->value()); }

void SideBySideView::Relayout() {
  // This is the number of character columns the width holds. ChooseByteLayout uses it to pick side
  // by side or stacked and the bytes per line.
  const int columns = static_cast<int>((viewport()->width() - 2 * kMargin) / CharWidth());
  layout_ = ChooseByteLayout(columns, AddressDigits(comparison_.get()), asciiShown_);
  const std::uint64_t rows = RowCount();
  const std::uint64_t visible = VisibleRows();
  // The top row can go up to rows − visible, so the last page ends on the last row: 1000 rows with
  // 9 visible give 0 to 991. The range is capped at INT_MAX because the bar holds an int.
  verticalScrollBar()->setRange(0, static_cast<int>(std::min<std::uint64_t>(rows > visible ? rows - visible : 0, INT_MAX)));
  verticalScrollBar()->setPageStep(static_cast<int>(visible));
  const int width = static_cast<int>(std::ceil(layout_.Width() * CharWidth())) + 2 * kMargin;
  // The content width in pixels, minus the viewport width, is how far the view can pan. It is 0
  // when everything fits.
  horizontalScrollBar()->setRange(0, std::max(0, width - viewport()->width()));
  horizontalScrollBar()->setPageStep(viewport()->width());
  horizontalScrollBar()->setSingleStep(static_cast<int>(CharWidth()));
}

void SideBySideView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  // A new width can change the layout, and a new height changes the visible rows and the vertical
  // range.
  Relayout();
}

void SideBySideView::ScrollToRow(std::uint64_t row) {
  const std::uint64_t top = TopRow();
  const std::uint64_t visible = VisibleRows();
  // A row already on screen leaves the view alone, so clicking a visible byte never scrolls.
  if (row >= top && row < top + visible) return;
  // A third of the view above the row shows where it comes from.
  const std::uint64_t above = visible / 3;
  // With 9 visible rows, row 100 puts row 97 on top. Near the start the top is clamped to 0, and
  // the bar's range clamps it near the end.
  verticalScrollBar()->setValue(static_cast<int>(std::min<std::uint64_t>(row > above ? row - above : 0, INT_MAX)));
}

void SideBySideView::Mark(std::uint32_t address) {
  marked_ = address;
  // Mark reads comparison_ and rows_ without checks; callers reach it only after finding rows.
  const compare::DifferenceReport& report = comparison_->report;
  const std::size_t index = report.FirstAtOrAfter(address);
  // current_ is set only when the address is itself a difference's address; any other mark leaves
  // no current difference, shown as "-".
  current_ = index < report.DifferenceCount() && report.At(index).address == address ? std::optional(index) : std::nullopt;
  ScrollToRow(rows_->RowOf(address));
  viewport()->update();
  emit positionChanged();
}

void SideBySideView::GoToAddress(std::uint32_t address) {
  // With no rows there is nothing to mark.
  if (!rows_ || RowCount() == 0) return;
  Mark(address);
}

SideBySideView::Place SideBySideView::CurrentPlace() const {
  if (!rows_ || RowCount() == 0) return {};
  // The top row is kept by its address, not its number, so that RowOf can find the same spot in a
  // new comparison whose rows fold differently.
  return {rows_->RowAt(TopRow()).address, marked_};
}

void SideBySideView::RestorePlace(const Place& place) {
  if (!rows_ || RowCount() == 0) return;
  // The view scrolls first and then marks: Mark scrolls again only if the marked row is outside
  // the restored view.
  verticalScrollBar()->setValue(static_cast<int>(std::min<std::uint64_t>(rows_->RowOf(place.topAddress), INT_MAX)));
  if (place.marked) Mark(*place.marked);
}

bool SideBySideView::NextDifference() {
  if (!comparison_) return false;
  const compare::DifferenceReport& report = comparison_->report;
  // The search starts one past the mark, and the +1 is done in 64 bits so it cannot wrap at the
  // top address. With no mark the search starts at 0, giving the first difference.
  const std::size_t index = report.FirstAtOrAfter(marked_ ? std::uint64_t{*marked_} + 1 : 0);
  if (index >= report.DifferenceCount()) return false;
  GoToAddress(report.At(index).address);
  return true;
}

bool SideBySideView::PreviousDifference() {
  if (!comparison_) return false;
  const compare::DifferenceReport& report = comparison_->report;
  // The first difference at or after the mark is found, and the one before it is taken. With no
  // mark the count is taken, so the last difference is chosen. Index 0 means there is none before.
  const std::size_t index = marked_ ? report.FirstAtOrAfter(*marked_) : report.DifferenceCount();
  if (index == 0) return false;
  GoToAddress(report.At(index - 1).address);
  return true;
}

QString SideBySideView::PositionText() const {
  const std::size_t count = comparison_ ? comparison_->report.DifferenceCount() : 0;
  // current_ is zero-based and shown one-based: index 4 reads "5".
  const QString current = current_ ? QString::number(*current_ + 1) : QStringLiteral("-");
  const QString place = marked_ ? PlaceOf(*marked_) : QString();
  // Without symbols PlaceOf is empty and the shorter text, with no place, is used.
  if (place.isEmpty()) return Shown(texts_of_window::kPosition).arg(current).arg(count);
  return Shown(texts_of_window::kPositionAt).arg(current).arg(count).arg(place);
}

QString SideBySideView::PlaceOf(std::uint32_t address) const {
  if (!comparison_ || !comparison_->Symbols().Known()) return {};
  compare::DifferenceNamer namer(comparison_->Symbols(), symbols::PlaceStyle::kReader);
  return QString::fromStdString(std::string(namer.Both(address)));
}

QString SideBySideView::RowPlaces(std::uint64_t row) const {
  if (!rows_ || row >= RowCount() || !comparison_->Symbols().Known()) return {};
  const compare::AlignedRows::Row shown = rows_->RowAt(row);
  if (shown.folded) return {};
  // The range covers the row's kRowBytes addresses, the last one included, so a 16-byte row at
  // 0x1000 spans 0x1000 to 0x100F.
  const image::AddressRange range{shown.address, static_cast<std::uint32_t>(shown.address + (kRowBytes - 1))};
  return QString::fromStdString(compare::PlacesTouched(comparison_->Symbols(), range));
}

QString SideBySideView::RowText(std::uint64_t row, bool markDifferences) const {
  // The row must exist: this reads rows_ and comparison_ without checks.
  const compare::AlignedRows::Row shown = rows_->RowAt(row);
  if (shown.folded) return QString::fromStdString(compare::FoldedRowText(shown));
  const compare::RowBytes bytes1 = compare::BytesInRow(comparison_->image1, shown.address);
  const compare::RowBytes bytes2 = compare::BytesInRow(comparison_->image2, shown.address);
  const std::uint16_t differing = compare::DifferencesInRow(comparison_->report, shown.address);
  const std::uint16_t ignored = compare::IgnoredInRow(comparison_->report, shown.address);
  const auto block = [&](const compare::RowBytes& own, const compare::RowBytes& other) {
    QStringList cells;
    for (unsigned k = 0; k < kRowBytes; ++k) {
      const QString cell = CellText(own, other, k);
      // Bit k of each mask marks byte k. Brackets win over braces when a byte is set in both
      // masks.
      if (markDifferences && (differing >> k & 1) != 0) {
        cells << QLatin1Char('[') + cell + QLatin1Char(']');
      } else if (markDifferences && (ignored >> k & 1) != 0) {
        cells << QLatin1Char('{') + cell + QLatin1Char('}');
      } else {
        cells << cell;
      }
    }
    return cells.join(QLatin1Char(' '));
  };
  return QString::fromStdString(image::FormatAddress(shown.address)) + QStringLiteral("  ") + block(bytes1, bytes2) +
         QStringLiteral(" | ") + block(bytes2, bytes1);
}

// Folded rows take one line and others take LinesPerRow lines, so the top is found by summing the
// rows above from TopRow. Rows above TopRow are off screen.
std::optional<qreal> SideBySideView::RowTop(std::uint64_t row) const {
  if (!rows_ || row < TopRow() || row >= RowCount()) return std::nullopt;
  const qreal height = LineHeight();
  qreal y = kMargin + height;
  for (std::uint64_t above = TopRow(); above < row; ++above) {
    y += rows_->RowAt(above).folded ? height : layout_.LinesPerRow() * height;
    // The walk stops once it passes the bottom, so it never covers more than one screen of rows.
    if (y >= viewport()->height()) return std::nullopt;
  }
  return y < viewport()->height() ? std::optional(y) : std::nullopt;
}

int SideBySideView::LineOf(int file, unsigned k) const {
  const int piece = static_cast<int>(k) / layout_.bytesPerLine;
  return layout_.stacked ? 2 * piece + file : piece;
}

QRect SideBySideView::ByteRect(int file, std::uint32_t address) const {
  if (!rows_ || RowCount() == 0) return {};
  const std::uint64_t row = rows_->RowOf(address);
  const compare::AlignedRows::Row shown = rows_->RowAt(row);
  const std::optional<qreal> top = RowTop(row);
  if (shown.folded || !top) return {};
  // RowOf found the row holding the address, so k is the byte's offset within it.
  const unsigned k = address - shown.address;
  // The horizontal bar's value shifts every column left by that many pixels.
  const qreal left = kMargin - horizontalScrollBar()->value() +
                     (layout_.HexColumn(file) + layout_.ByteColumn(static_cast<int>(k) % layout_.bytesPerLine)) * CharWidth();
  // A cell is two characters wide, the hex pair, and toAlignedRect rounds outward so hit tests
  // cover the whole drawn cell.
  return QRectF(left, *top + LineOf(file, k) * LineHeight(), 2 * CharWidth(), LineHeight()).toAlignedRect();
}

void SideBySideView::paintEvent(QPaintEvent*) {
  QPainter painter(viewport());
  const qreal height = LineHeight();
  const qreal charWidth = CharWidth();
  const qreal ascent = QFontMetricsF(font()).ascent();
  const ByteLayout& layout = layout_;
  const qreal left = kMargin - horizontalScrollBar()->value();
  const auto x = [&](int column) { return left + column * charWidth; };
  const QColor text = palette().color(QPalette::Text);

  QFont bold = font();
  bold.setBold(true);
  painter.setFont(bold);
  const qreal headY = kMargin + ascent;
  painter.drawText(QPointF(x(0), headY), Shown(texts_of_window::kAddressHead));
  if (layout.stacked) {
    // The two files take turns in the lines: their names in the colours of their lines.
    qreal at = x(layout.HexColumn(0));
    for (int file = 0; file < 2; ++file) {
      const QString name = Shown(file == 0 ? texts::kFile1Label : texts::kFile2Label);
      const qreal width = QFontMetricsF(bold).horizontalAdvance(name) + charWidth;
      painter.fillRect(QRectF(at, kMargin, width, height), kFileTints[file]);
      painter.drawText(QPointF(at + charWidth / 2, headY), name);
      // Each name's tint is padded by one character, and one more character separates the two
      // names.
      at += width + charWidth;
    }
  } else {
    painter.drawText(QPointF(x(layout.HexColumn(0)), headY), Shown(texts::kFile1Label));
    painter.drawText(QPointF(x(layout.HexColumn(1)), headY), Shown(texts::kFile2Label));
  }
  // The column heads are drawn even when there is no comparison.
  if (!rows_) return;

  QFont differing = bold;
  differing.setUnderline(true);
  QFont italic = font();
  italic.setItalic(true);
  const QColor undefinedColour = palette().color(QPalette::Disabled, QPalette::Text);
  // This is how many lines each file's share of a row spans: 16 bytes at 8 a line give 2.
  const int pieces = static_cast<int>(kRowBytes) / layout.bytesPerLine;
  qreal y = kMargin + height;
  // Drawing stops at the first row that starts below the viewport, so only the images' bytes for
  // on-screen rows are read.
  for (std::uint64_t row = TopRow(); row < RowCount() && y < viewport()->height(); ++row) {
    const compare::AlignedRows::Row shown = rows_->RowAt(row);
    // A folded row takes a single line, drawn grey and italic on its own background.
    if (shown.folded) {
      painter.fillRect(QRectF(x(0), y, layout.Width() * charWidth, height), kFoldedBackground);
      painter.setFont(italic);
      painter.setPen(undefinedColour);
      painter.drawText(QPointF(x(0), y + ascent), QString::fromStdString(compare::FoldedRowText(shown)));
      y += height;
      continue;
    }
    const compare::RowBytes bytes[] = {compare::BytesInRow(comparison_->image1, shown.address),
                                       compare::BytesInRow(comparison_->image2, shown.address)};
    const std::uint16_t differs = compare::DifferencesInRow(comparison_->report, shown.address);
    const std::uint16_t ignored = compare::IgnoredInRow(comparison_->report, shown.address);
    for (int piece = 0; piece < pieces; ++piece) {
      const auto first = static_cast<unsigned>(piece * layout.bytesPerLine);
      for (int file = 0; file < 2; ++file) {
        const qreal lineY = y + LineOf(file, first) * height;
        const int hex = layout.HexColumn(file);
        const int ascii = layout.AsciiColumn(file);
        // When stacked, each file's line is tinted from its hex column to the right edge, so the
        // alternating lines can be told apart.
        if (layout.stacked) painter.fillRect(QRectF(x(hex), lineY, (layout.Width() - hex) * charWidth, height), kFileTints[file]);
        painter.setFont(font());
        painter.setPen(text);
        // The address of the piece's first byte is written only on file 0's line. When stacked,
        // file 1's line under it has no address.
        if (file == 0) painter.drawText(QPointF(x(0), lineY + ascent), AddressText(shown.address + first, layout.addressDigits));
        const compare::RowBytes& own = bytes[file];
        const compare::RowBytes& other = bytes[1 - file];
        for (int j = 0; j < layout.bytesPerLine; ++j) {
          const unsigned k = first + static_cast<unsigned>(j);
          const bool differ = (differs >> k & 1) != 0;
          const bool skipped = (ignored >> k & 1) != 0;
          const QRectF cell(x(hex + layout.ByteColumn(j)), lineY, 2 * charWidth, height);
          // The order is background, then the hatch over it, then the mark frame, then the text on
          // top, so every layer stays visible.
          if (differ) painter.fillRect(cell, kDifferenceBackground);
          if (skipped) painter.fillRect(cell, QBrush(kIgnoredHatch, Qt::BDiagPattern));
          if (marked_ && *marked_ == shown.address + k) {
            painter.setPen(kMarkFrame);
            painter.drawRect(cell.adjusted(-1, 0, 0, -1));
          }
          painter.setFont(differ ? differing : font());
          // Undefined and ignored bytes are drawn in the disabled text colour.
          painter.setPen(own.Defines(k) && !skipped ? text : undefinedColour);
          painter.drawText(QPointF(cell.left(), lineY + ascent), CellText(own, other, k));
          // Each character goes in column ascii + 1 + j, after the opening bar. An undefined byte
          // leaves its character cell empty.
          if (layout.ascii && own.Defines(k)) {
            painter.drawText(QPointF(x(ascii + 1 + j), lineY + ascent), QString(AsciiOf(own.values[k])));
          }
        }
        if (layout.ascii) {
          painter.setFont(font());
          painter.setPen(text);
          painter.drawText(QPointF(x(ascii), lineY + ascent), QStringLiteral("|"));
          painter.drawText(QPointF(x(ascii + 1 + layout.bytesPerLine), lineY + ascent), QStringLiteral("|"));
        }
      }
    }
    // The row's places after its first line, where the view has room for them.
    const qreal placesLeft = x(layout.Width() + 2);
    // The places are drawn only when kPlacesRoom characters fit to the right of the layout plus a
    // two-column gap: at 8 px a character that is 64 px.
    if (viewport()->width() - placesLeft >= kPlacesRoom * charWidth) {
      const QString places = RowPlaces(row);
      if (!places.isEmpty()) {
        painter.setFont(italic);
        painter.setPen(undefinedColour);
        const QString shownPlaces =
            QFontMetricsF(italic).elidedText(places, Qt::ElideRight, viewport()->width() - placesLeft - kMargin);
        painter.drawText(QPointF(placesLeft, y + ascent), shownPlaces);
      }
    }
    // Every row that is not folded advances by LinesPerRow lines.
    y += layout.LinesPerRow() * height;
  }
}

void SideBySideView::keyPressEvent(QKeyEvent* event) {
  QScrollBar* bar = verticalScrollBar();
  switch (event->key()) {
    // The keys scroll rows and never move the mark. setValue clamps to the range, so Up on row 0
    // does nothing.
    case Qt::Key_Up: bar->setValue(bar->value() - 1); break;
    case Qt::Key_Down: bar->setValue(bar->value() + 1); break;
    case Qt::Key_PageUp: bar->setValue(bar->value() - bar->pageStep()); break;
    case Qt::Key_PageDown: bar->setValue(bar->value() + bar->pageStep()); break;
    case Qt::Key_Home: bar->setValue(0); break;
    case Qt::Key_End: bar->setValue(bar->maximum()); break;
    // Other keys go to the base class, and this returns without accepting them.
    default: QAbstractScrollArea::keyPressEvent(event); return;
  }
  event->accept();
}

std::optional<std::uint32_t> SideBySideView::AddressAt(const QPoint& point) const {
  if (!rows_) return std::nullopt;
  // Rows are walked down from the top until RowTop reports one off screen. For each row that is
  // not folded, every cell of both files is tested through ByteRect.
  for (std::uint64_t row = TopRow(); row < RowCount(); ++row) {
    const std::optional<qreal> top = RowTop(row);
    if (!top) return std::nullopt;
    const compare::AlignedRows::Row shown = rows_->RowAt(row);
    if (shown.folded) continue;
    for (unsigned k = 0; k < kRowBytes; ++k) {
      for (int file = 0; file < 2; ++file) {
        if (ByteRect(file, shown.address + k).contains(point)) return shown.address + k;
      }
    }
  }
  return std::nullopt;
}

void SideBySideView::mousePressEvent(QMouseEvent* event) {
  // Only the left button acts. A click marks the byte through GoToAddress, which emits
  // positionChanged.
  if (event->button() != Qt::LeftButton) return;
  if (const std::optional<std::uint32_t> address = AddressAt(event->position().toPoint())) GoToAddress(*address);
}

bool SideBySideView::viewportEvent(QEvent* event) {
  if (event->type() != QEvent::ToolTip) return QAbstractScrollArea::viewportEvent(event);
  // A byte's tip: its address, its place in the builds, and whether it was ignored.
  auto* help = static_cast<QHelpEvent*>(event);
  const std::optional<std::uint32_t> address = AddressAt(help->pos());
  QStringList facts;
  if (address) {
    if (const QString place = PlaceOf(*address); !place.isEmpty()) facts << place;
    // The byte's own address is passed as the row start, so bit 0 of the mask is that byte.
    if (compare::IgnoredInRow(comparison_->report, *address) & 1) facts << Shown(texts_of_window::kIgnoredTip);
  }
  if (facts.isEmpty()) {
    QToolTip::hideText();
    // Over a point with nothing to say, any open tip is hidden and the event is ignored.
    event->ignore();
  } else {
    QToolTip::showText(help->globalPos(),
                       Shown(texts_of_window::kByteTip)
                           .arg(QString::fromStdString(image::FormatAddress(*address)), facts.join(QStringLiteral(" · "))),
                       viewport());
  }
  // The tip event counts as handled either way, so the base class adds no tip of its own.
  return true;
}

}  // namespace duomira::app
