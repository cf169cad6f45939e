// LBDump: the 16 lines of a viewer's dump, painted in the colours their
// inline codes give (coloured_runs.h), 14 pixels a line in an 11-pixel
// "Courier New" whose characters are exactly 7 pixels apart, with the cell
// being typed over highlighted; and the light green header strip above it
// in the same font, so their columns line up.
#pragma once

#include <QFont>
#include <QFrame>
#include <QLabel>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "devices/fonts/coloured_runs.h"
#include "devices/fonts/dump_lines.h"

class QKeyEvent;
class QMouseEvent;

namespace orvane {

inline constexpr int kDumpLineHeight = 14;
inline constexpr int kDumpFontPixels = 11;

// "Courier New" at 11 pixels, its characters kDumpCellWidth apart.
QFont DumpFont();

class DumpView : public QFrame {
 public:
  explicit DumpView(QWidget* parent);

  // Replaces the lines in one update; repaints only when they differ.
  void SetLines(const std::array<std::string, kDumpLines>& lines);
  const std::array<std::string, kDumpLines>& lines() const { return lines_; }
  // The runs painted on a line, as the painter draws them.
  const std::vector<ColouredRun>& runs(int line) const { return runs_[line]; }

  // Where the text of the lines starts inside the widget.
  static constexpr int kTextLeft = 2;

  // The tool tip of a cell, by the byte's offset in the page (0-255); an
  // empty text shows none.
  using CellTip = std::function<std::string(int offset)>;
  void SetCellTip(CellTip tip) { tip_ = std::move(tip); }
  // The offset of the byte whose cell (hex digits or character) lies under
  // a point of the widget, or -1; and whether the point is in the characters.
  int OffsetAt(QPoint point) const;
  bool CharactersAt(QPoint point) const;

  // The cell being typed over, by its byte's offset (-1 for none), in the
  // hex digits or the characters, with the first hex digit typed (or -1):
  // that cell is painted on a highlight, the byte's other cell framed.
  void SetCursor(int offset, bool in_characters, int first_digit);
  int cursor() const { return cursor_; }
  bool cursor_in_characters() const { return cursor_in_characters_; }
  int first_digit() const { return first_digit_; }

  // A left click on a cell (the offset, or -1 off the cells, and the half),
  // and a key pressed while the dump has the focus (true when it was taken).
  using CellClick = std::function<void(int offset, bool in_characters)>;
  using KeyPress = std::function<bool(QKeyEvent* event)>;
  void SetCellClick(CellClick click) { click_ = std::move(click); }
  void SetKeyPress(KeyPress press) { key_ = std::move(press); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool event(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QRect CellRect(int offset, bool in_characters) const;

  CellTip tip_;
  CellClick click_;
  KeyPress key_;
  int cursor_ = -1;
  bool cursor_in_characters_ = false;
  int first_digit_ = -1;
  std::array<std::string, kDumpLines> lines_;
  std::array<std::vector<ColouredRun>, kDumpLines> runs_;
};

// The strip of column numbers above the dump.
class DumpHeader : public QLabel {
 public:
  explicit DumpHeader(QWidget* parent);
};

}  // namespace orvane
