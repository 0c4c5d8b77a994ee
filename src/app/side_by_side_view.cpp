#include "app/side_by_side_view.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <climits>

#include "image/hex_digits.h"
#include "image/hex_number.h"

namespace duomira::app {
namespace {

constexpr int kMargin = 4;
constexpr unsigned kRowBytes = compare::AlignedRows::kRowBytes;
const QColor kDifferenceBackground(0xFF, 0xC8, 0xC8);
const QColor kFoldedBackground(0xEE, 0xEE, 0xEE);
const QColor kMarkFrame(0x20, 0x60, 0xD0);

// The column of byte k in a block of 16 shown as "00 11 … 77  88 … FF".
int HexColumn(unsigned k) { return static_cast<int>(3 * k + (k >= 8 ? 1 : 0)); }

QString HexPair(std::uint8_t byte) { return QString::fromLatin1(image::kUpperHexPairs[byte].data(), 2); }

QChar AsciiOf(std::uint8_t byte) { return byte >= 0x20 && byte < 0x7F ? QChar(byte) : QChar('.'); }

// The text of one byte cell: its byte, "--" where only the other file defines the address,
// blanks where neither does.
QString CellText(const compare::RowBytes& own, const compare::RowBytes& other, unsigned k) {
  if (own.Defines(k)) return HexPair(own.values[k]);
  return other.Defines(k) ? QStringLiteral("--") : QStringLiteral("  ");
}

}  // namespace

SideBySideView::SideBySideView(QWidget* parent) : QAbstractScrollArea(parent) {
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setFocusPolicy(Qt::StrongFocus);
  viewport()->setBackgroundRole(QPalette::Base);
  connect(verticalScrollBar(), &QScrollBar::valueChanged, viewport(), qOverload<>(&QWidget::update));
  connect(horizontalScrollBar(), &QScrollBar::valueChanged, viewport(), qOverload<>(&QWidget::update));
  Relayout();
}

void SideBySideView::SetComparison(std::shared_ptr<const compare::Comparison> comparison) {
  comparison_ = std::move(comparison);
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

SideBySideView::Layout SideBySideView::Columns() const {
  Layout layout{};
  layout.address = 0;
  layout.hex1 = 10;
  const int hexWidth = HexColumn(kRowBytes - 1) + 2;
  const int asciiWidth = asciiShown_ ? static_cast<int>(kRowBytes) + 2 : 0;
  layout.ascii1 = layout.hex1 + hexWidth + 1;
  layout.hex2 = layout.ascii1 + asciiWidth + 3;
  layout.ascii2 = layout.hex2 + hexWidth + 1;
  layout.width = layout.ascii2 + asciiWidth;
  return layout;
}

int SideBySideView::RowHeight() const { return std::max(1, fontMetrics().lineSpacing()); }
int SideBySideView::CharWidth() const { return std::max(1, fontMetrics().horizontalAdvance(QLatin1Char('0'))); }

std::uint64_t SideBySideView::VisibleRows() const {
  // The first line holds the column heads.
  return static_cast<std::uint64_t>(std::max(1, (viewport()->height() - 2 * kMargin) / RowHeight() - 1));
}

std::uint64_t SideBySideView::TopRow() const { return static_cast<std::uint64_t>(verticalScrollBar()->value()); }

void SideBySideView::Relayout() {
  const std::uint64_t rows = RowCount();
  const std::uint64_t visible = VisibleRows();
  verticalScrollBar()->setRange(0, static_cast<int>(std::min<std::uint64_t>(rows > visible ? rows - visible : 0, INT_MAX)));
  verticalScrollBar()->setPageStep(static_cast<int>(visible));
  const int width = Columns().width * CharWidth() + 2 * kMargin;
  horizontalScrollBar()->setRange(0, std::max(0, width - viewport()->width()));
  horizontalScrollBar()->setPageStep(viewport()->width());
  horizontalScrollBar()->setSingleStep(CharWidth());
}

void SideBySideView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  Relayout();
}

void SideBySideView::ScrollToRow(std::uint64_t row) {
  const std::uint64_t top = TopRow();
  const std::uint64_t visible = VisibleRows();
  if (row >= top && row < top + visible) return;
  // A third of the view above the row shows where it comes from.
  const std::uint64_t above = visible / 3;
  verticalScrollBar()->setValue(static_cast<int>(std::min<std::uint64_t>(row > above ? row - above : 0, INT_MAX)));
}

void SideBySideView::GoToAddress(std::uint32_t address) {
  if (!rows_ || RowCount() == 0) return;
  marked_ = address;
  const compare::DifferenceReport& report = comparison_->report;
  const std::size_t index = report.FirstAtOrAfter(address);
  current_ = index < report.DifferenceCount() && report.At(index).address == address ? std::optional(index) : std::nullopt;
  ScrollToRow(rows_->RowOf(address));
  viewport()->update();
  emit positionChanged();
}

void SideBySideView::MoveToDifference(std::size_t index) {
  const std::uint32_t address = comparison_->report.At(index).address;
  GoToAddress(address);
}

bool SideBySideView::NextDifference() {
  if (!comparison_) return false;
  const compare::DifferenceReport& report = comparison_->report;
  const std::size_t index = report.FirstAtOrAfter(marked_ ? std::uint64_t{*marked_} + 1 : 0);
  if (index >= report.DifferenceCount()) return false;
  MoveToDifference(index);
  return true;
}

bool SideBySideView::PreviousDifference() {
  if (!comparison_) return false;
  const compare::DifferenceReport& report = comparison_->report;
  const std::size_t index = marked_ ? report.FirstAtOrAfter(*marked_) : report.DifferenceCount();
  if (index == 0) return false;
  MoveToDifference(index - 1);
  return true;
}

QString SideBySideView::PositionText() const {
  const std::size_t count = comparison_ ? comparison_->report.DifferenceCount() : 0;
  return QStringLiteral("差异 %1 / %2").arg(current_ ? QString::number(*current_ + 1) : QStringLiteral("-")).arg(count);
}

QString SideBySideView::RowText(std::uint64_t row, bool markDifferences) const {
  const compare::AlignedRows::Row shown = rows_->RowAt(row);
  if (shown.folded) return QString::fromStdString(compare::FoldedRowText(shown));
  const compare::RowBytes bytes1 = compare::BytesInRow(comparison_->image1, shown.address);
  const compare::RowBytes bytes2 = compare::BytesInRow(comparison_->image2, shown.address);
  const std::uint16_t differing = compare::DifferencesInRow(comparison_->report, shown.address);
  const auto block = [&](const compare::RowBytes& own, const compare::RowBytes& other) {
    QStringList cells;
    for (unsigned k = 0; k < kRowBytes; ++k) {
      const QString cell = CellText(own, other, k);
      cells << (markDifferences && (differing >> k & 1) != 0 ? QLatin1Char('[') + cell + QLatin1Char(']') : cell);
    }
    return cells.join(QLatin1Char(' '));
  };
  return QString::fromStdString(image::FormatAddress(shown.address)) + QStringLiteral("  ") + block(bytes1, bytes2) +
         QStringLiteral(" | ") + block(bytes2, bytes1);
}

void SideBySideView::paintEvent(QPaintEvent*) {
  QPainter painter(viewport());
  const int height = RowHeight();
  const int charWidth = CharWidth();
  const int ascent = fontMetrics().ascent();
  const Layout layout = Columns();
  const int left = kMargin - horizontalScrollBar()->value();
  const auto x = [&](int column) { return left + column * charWidth; };

  QFont bold = font();
  bold.setBold(true);
  painter.setFont(bold);
  painter.drawText(x(layout.address), kMargin + ascent, QStringLiteral("地址"));
  painter.drawText(x(layout.hex1), kMargin + ascent, QStringLiteral("文件1"));
  painter.drawText(x(layout.hex2), kMargin + ascent, QStringLiteral("文件2"));
  if (!rows_) return;

  QFont differing = bold;
  differing.setUnderline(true);
  const QColor undefinedColour = palette().color(QPalette::Disabled, QPalette::Text);
  const std::uint64_t top = TopRow();
  const std::uint64_t last = std::min(RowCount(), top + VisibleRows() + 1);
  for (std::uint64_t row = top; row < last; ++row) {
    const int y = kMargin + static_cast<int>(row - top + 1) * height;
    const compare::AlignedRows::Row shown = rows_->RowAt(row);
    if (shown.folded) {
      painter.fillRect(QRect(x(0), y, layout.width * charWidth, height), kFoldedBackground);
      QFont italic = font();
      italic.setItalic(true);
      painter.setFont(italic);
      painter.setPen(undefinedColour);
      painter.drawText(x(layout.address), y + ascent, QString::fromStdString(compare::FoldedRowText(shown)));
      painter.setPen(palette().color(QPalette::Text));
      continue;
    }
    painter.setFont(font());
    painter.drawText(x(layout.address), y + ascent, QString::fromStdString(image::FormatAddress(shown.address)));
    const compare::RowBytes bytes1 = compare::BytesInRow(comparison_->image1, shown.address);
    const compare::RowBytes bytes2 = compare::BytesInRow(comparison_->image2, shown.address);
    const std::uint16_t differs = compare::DifferencesInRow(comparison_->report, shown.address);
    const auto drawBlock = [&](const compare::RowBytes& own, const compare::RowBytes& other, int hexColumn, int asciiColumn) {
      for (unsigned k = 0; k < kRowBytes; ++k) {
        const bool differ = (differs >> k & 1) != 0;
        const QRect cell(x(hexColumn + HexColumn(k)), y, 2 * charWidth, height);
        if (differ) painter.fillRect(cell, kDifferenceBackground);
        if (marked_ && *marked_ == shown.address + k) {
          painter.setPen(kMarkFrame);
          painter.drawRect(cell.adjusted(-1, 0, 0, -1));
        }
        painter.setFont(differ ? differing : font());
        painter.setPen(own.Defines(k) ? palette().color(QPalette::Text) : undefinedColour);
        painter.drawText(cell.left(), y + ascent, CellText(own, other, k));
        if (asciiShown_ && own.Defines(k)) {
          painter.drawText(x(asciiColumn + 1 + static_cast<int>(k)), y + ascent, QString(AsciiOf(own.values[k])));
        }
      }
      painter.setFont(font());
      painter.setPen(palette().color(QPalette::Text));
      if (asciiShown_) {
        painter.drawText(x(asciiColumn), y + ascent, QStringLiteral("|"));
        painter.drawText(x(asciiColumn + 1 + static_cast<int>(kRowBytes)), y + ascent, QStringLiteral("|"));
      }
    };
    drawBlock(bytes1, bytes2, layout.hex1, layout.ascii1);
    drawBlock(bytes2, bytes1, layout.hex2, layout.ascii2);
  }
}

void SideBySideView::keyPressEvent(QKeyEvent* event) {
  QScrollBar* bar = verticalScrollBar();
  switch (event->key()) {
    case Qt::Key_Up: bar->setValue(bar->value() - 1); break;
    case Qt::Key_Down: bar->setValue(bar->value() + 1); break;
    case Qt::Key_PageUp: bar->setValue(bar->value() - bar->pageStep()); break;
    case Qt::Key_PageDown: bar->setValue(bar->value() + bar->pageStep()); break;
    case Qt::Key_Home: bar->setValue(0); break;
    case Qt::Key_End: bar->setValue(bar->maximum()); break;
    default: QAbstractScrollArea::keyPressEvent(event); return;
  }
  event->accept();
}

void SideBySideView::mousePressEvent(QMouseEvent* event) {
  if (!rows_ || event->button() != Qt::LeftButton) return;
  const int height = RowHeight();
  const int y = event->position().toPoint().y() - kMargin - height;
  if (y < 0) return;
  const std::uint64_t row = TopRow() + static_cast<std::uint64_t>(y / height);
  if (row >= RowCount()) return;
  const compare::AlignedRows::Row shown = rows_->RowAt(row);
  if (shown.folded) return;
  const Layout layout = Columns();
  const int column = (event->position().toPoint().x() - kMargin + horizontalScrollBar()->value()) / CharWidth();
  for (const int hex : {layout.hex1, layout.hex2}) {
    for (unsigned k = 0; k < kRowBytes; ++k) {
      const int start = hex + HexColumn(k);
      if (column >= start && column < start + 2) return GoToAddress(shown.address + k);
    }
  }
}

}  // namespace duomira::app
