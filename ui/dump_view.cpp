/*
 * Paints a page of memory as coloured text on a fixed grid of cells and finds the byte under the
 * mouse for its tool tip. SetLines splits each line into coloured runs once, and paintEvent only
 * draws those stored runs. Painting and OffsetAt use the same origin, cell width and line height,
 * so a change to one must be made in the other or tips would describe the wrong byte.
 */
#include "ui/dump_view.h"

#include <QFontMetricsF>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

#include "devices/fonts/dump_colours.h"
#include "devices/fonts/glyphs.h"
#include "machine/inspect/viewer_pages.h"

namespace orvane {

namespace {

// Light green, under the column numbers.
const QColor kHeaderColour(0x80, 0xCC, 0xA0);

QColor ColourOf(int code) {
  const DumpColour c = DumpColourOf(code);
  return QColor(c.red, c.green, c.blue);
}

// The glyph the watch has no character for: an empty box in its cell.
void PaintPlaceholder(QPainter& painter, int x, int top) {
  painter.drawRect(x + 1, top + 3, kDumpCellWidth - 3, kDumpLineHeight - 6);
}

// One run from its cell, the placeholders drawn as boxes.
void PaintRun(QPainter& painter, const QString& text, int x, int top, int baseline) {
  int start = 0;
  // Runs one step past the end so that the last piece is drawn too. For "AB", a placeholder and
  // "C", it draws "AB" at cell 0, the box at cell 2 and "C" at cell 3.
  for (int i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i] != QChar(kNoGlyph)) continue;
    if (i > start)
      painter.drawText(x + kDumpCellWidth * start, baseline, text.mid(start, i - start));
    if (i < text.size()) PaintPlaceholder(painter, x + kDumpCellWidth * i, top);
    start = i + 1;
  }
}

}  // namespace

QFont DumpFont() {
  QFont font("Courier New");
  font.setStyleHint(QFont::TypeWriter);
  font.setPixelSize(kDumpFontPixels);
  font.setKerning(false);
  // Stretches or narrows the font to the grid: if a '0' is 6.6 pixels wide, 0.4 is added to reach
  // 7. Without this, a long run would drift away from the cells that OffsetAt assumes.
  const qreal advance = QFontMetricsF(font).horizontalAdvance(QLatin1Char('0'));
  font.setLetterSpacing(QFont::AbsoluteSpacing, kDumpCellWidth - advance);
  return font;
}

DumpView::DumpView(QWidget* parent) : QFrame(parent) {
  setObjectName("LBDump");
  setFont(DumpFont());
  setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  setLineWidth(1);
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, Qt::white);
  setPalette(p);
}

void DumpView::SetLines(const std::array<std::string, kDumpLines>& lines) {
  if (lines == lines_) return;
  lines_ = lines;
  // Split from the stored lines and not from the argument, so runs() belongs to what lines()
  // returns.
  for (int l = 0; l < kDumpLines; ++l) runs_[l] = SplitColouredRuns(lines_[l]);
  update();
}

void DumpView::paintEvent(QPaintEvent* event) {
  QFrame::paintEvent(event);
  QPainter painter(this);
  painter.setFont(font());
  painter.setBrush(Qt::NoBrush);
  // drawText takes the baseline and not the top of the text, so the ascent is added to each line's
  // top.
  const int ascent = fontMetrics().ascent();
  const int first_top = contentsRect().top();
  for (int l = 0; l < kDumpLines; ++l) {
    const int top = first_top + l * kDumpLineHeight;
    for (const ColouredRun& run : runs_[l]) {
      painter.setPen(ColourOf(run.code));
      const QString text = QString::fromUtf8(run.text.data(), static_cast<int>(run.text.size()));
      const int x = kTextLeft + kDumpCellWidth * run.column;
      PaintRun(painter, text, x, top, top + ascent);
      // Bold by a second print one pixel to the right; grey stays thin.
      if (run.twice) PaintRun(painter, text, x + 1, top, top + ascent);
    }
  }
}

int DumpView::OffsetAt(QPoint point) const {
  const int top = contentsRect().top();
  if (point.y() < top || point.x() < kTextLeft) return -1;
  const int line = (point.y() - top) / kDumpLineHeight;
  const int byte = DumpByteAtColumn((point.x() - kTextLeft) / kDumpCellWidth);
  if (line >= kDumpLines || byte < 0) return -1;
  return line * kDumpBytesPerLine + byte;
}

bool DumpView::event(QEvent* event) {
  if (event->type() != QEvent::ToolTip || !tip_) return QFrame::event(event);
  auto* help = static_cast<QHelpEvent*>(event);
  const int offset = OffsetAt(help->pos());
  const std::string text = offset >= 0 ? tip_(offset) : std::string();
  // A point off the bytes and a byte without a tip end up here alike: a tip still showing from
  // another cell is taken down.
  if (text.empty()) {
    QToolTip::hideText();
    event->ignore();
  } else {
    QToolTip::showText(help->globalPos(), QString::fromStdString(text), this);
  }
  return true;
}

DumpHeader::DumpHeader(QWidget* parent) : QLabel(parent) {
  setObjectName("LHeader");
  setFont(DumpFont());
  setText(QString::fromLatin1(kDumpHeader.data(), static_cast<int>(kDumpHeader.size())));
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, kHeaderColour);
  p.setColor(QPalette::WindowText, Qt::black);
  setPalette(p);
  // With no indent or margin the text starts at the label's left edge, so lining up with the dump
  // depends only on where the strip is placed.
  setIndent(0);
  setMargin(0);
  setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

}  // namespace orvane
