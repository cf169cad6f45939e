/*
 * Paints a page of bytes as text on a grid of fixed cells, and turns mouse points back into byte
 * offsets on that same grid. SetLines splits the lines into coloured runs once and paintEvent
 * draws from those runs, laying the cursor's highlight that SetCursor stored beneath them. Clicks,
 * keys and tool tips go out through callbacks, and input alone moves no cursor and changes no line
 * here: the owner answers by calling SetCursor or SetLines.
 */
#include "ui/dump_view.h"

#include <QFontMetricsF>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include "devices/fonts/dump_colours.h"
#include "devices/fonts/glyphs.h"
#include "machine/inspect/viewer_pages.h"

namespace orvane {

namespace {

// Light green, under the column numbers.
const QColor kHeaderColour(0x80, 0xCC, 0xA0);
// Under the cell being typed over, and round its twin in the other half.
const QColor kCursorColour(0xFF, 0xE0, 0x70);
const QColor kTwinColour(0xC0, 0x90, 0x00);

QColor ColourOf(int code) {
  const DumpColour c = DumpColourOf(code);
  return QColor(c.red, c.green, c.blue);
}

// The glyph the watch has no character for: an empty box in its cell.
void PaintPlaceholder(QPainter& painter, int x, int top) {
  // An outline drawn with a one-pixel pen is one pixel larger than its size, so 4 wide covers 5 of
  // the cell's 7 pixels and leaves one free on each side.
  painter.drawRect(x + 1, top + 3, kDumpCellWidth - 3, kDumpLineHeight - 6);
}

// One run from its cell, the placeholders drawn as boxes.
void PaintRun(QPainter& painter, const QString& text, int x, int top, int baseline) {
  int start = 0;
  // The index runs one past the end so that the last piece is drawn too. With a placeholder at
  // index 2 of 5, characters 0-1 go at x, the box at x + 14 and characters 3-4 at x + 21.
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
  // The spacing makes up what the font's own advance lacks: a measured 6.6 pixels gets 0.4 more.
  // Without it the text would drift from the cells that CellRect and OffsetAt compute.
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
  // Keys reach the dump only once it has been clicked; Tab passes it by.
  setFocusPolicy(Qt::ClickFocus);
  QPalette p = palette();
  p.setColor(QPalette::Window, Qt::white);
  setPalette(p);
}

void DumpView::SetCursor(int offset, bool in_characters, int first_digit) {
  // Without a cell the half and the digit mean nothing; resetting them lets a repeated clear match
  // the stored state and skip the repaint.
  if (offset < 0) {
    in_characters = false;
    first_digit = -1;
  }
  if (offset == cursor_ && in_characters == cursor_in_characters_ && first_digit == first_digit_) {
    return;
  }
  cursor_ = offset;
  cursor_in_characters_ = in_characters;
  first_digit_ = first_digit;
  update();
}

QRect DumpView::CellRect(int offset, bool in_characters) const {
  const int byte = offset % kDumpBytesPerLine;
  const int top = contentsRect().top() + offset / kDumpBytesPerLine * kDumpLineHeight;
  const int column = in_characters ? kDumpCharColumn + byte : kDumpHexColumn + 3 * byte;
  const int cells = in_characters ? 1 : 2;
  return QRect(kTextLeft + kDumpCellWidth * column, top, kDumpCellWidth * cells + 1,
               kDumpLineHeight);
}

void DumpView::SetLines(const std::array<std::string, kDumpLines>& lines) {
  if (lines == lines_) return;
  lines_ = lines;
  // The runs derive from the lines, so both change together.
  for (int l = 0; l < kDumpLines; ++l) runs_[l] = SplitColouredRuns(lines_[l]);
  update();
}

void DumpView::paintEvent(QPaintEvent* event) {
  QFrame::paintEvent(event);
  QPainter painter(this);
  painter.setFont(font());
  painter.setBrush(Qt::NoBrush);
  const int ascent = fontMetrics().ascent();
  const int first_top = contentsRect().top();
  // Filled before the text, which would otherwise be hidden.
  if (cursor_ >= 0) {
    painter.fillRect(CellRect(cursor_, cursor_in_characters_), kCursorColour);
    painter.setPen(kTwinColour);
    painter.drawRect(CellRect(cursor_, !cursor_in_characters_).adjusted(0, 0, -1, -1));
  }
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
  if (cursor_ >= 0 && first_digit_ >= 0) {
    // The half-typed byte: its first digit and a place for the second.
    const QRect cell = CellRect(cursor_, false);
    // Painted last, to cover the byte's old digits.
    painter.fillRect(cell, kCursorColour);
    painter.setPen(Qt::black);
    painter.drawText(cell.left(), cell.top() + ascent,
                     QString(QChar("0123456789ABCDEF"[first_digit_ & 0xF])) + '_');
  }
}

void DumpView::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !click_) {
    QFrame::mousePressEvent(event);
    return;
  }
  event->accept();
  const QPoint point = event->position().toPoint();
  click_(OffsetAt(point), CharactersAt(point));
}

void DumpView::keyPressEvent(QKeyEvent* event) {
  if (key_ && key_(event)) {
    event->accept();
    return;
  }
  QFrame::keyPressEvent(event);
}

int DumpView::OffsetAt(QPoint point) const {
  const int top = contentsRect().top();
  if (point.y() < top || point.x() < kTextLeft) return -1;
  const int line = (point.y() - top) / kDumpLineHeight;
  const int byte = DumpByteAtColumn((point.x() - kTextLeft) / kDumpCellWidth);
  if (line >= kDumpLines || byte < 0) return -1;
  return line * kDumpBytesPerLine + byte;
}

// Looks at x alone, so the answer counts only where OffsetAt finds a byte.
bool DumpView::CharactersAt(QPoint point) const {
  return point.x() >= kTextLeft && DumpColumnInCharacters((point.x() - kTextLeft) / kDumpCellWidth);
}

bool DumpView::event(QEvent* event) {
  if (event->type() != QEvent::ToolTip || !tip_) return QFrame::event(event);
  auto* help = static_cast<QHelpEvent*>(event);
  const int offset = OffsetAt(help->pos());
  const std::string text = offset >= 0 ? tip_(offset) : std::string();
  if (text.empty()) {
    QToolTip::hideText();
    // Ignored, the event goes on to the parent widget.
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
  setIndent(0);
  setMargin(0);
  setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

}  // namespace orvane
