/*
 * Turns the face as last drawn into character art by asking the Lcd which elements are lit. The
 * digits are built side by side: five row strings grow together, one digit or separator at a time,
 * and line breaks are added only once the rows are complete. FaceText joins the pieces into one
 * picture, and FaceTextArt is the one entry that refreshes the Lcd first.
 */
#include "devices/display/face_text.h"

#include <array>

#include "devices/display/lcd.h"

namespace orvane {

namespace {

constexpr int kCellWidth = 5;
constexpr int kCellRows = 5;

using DigitRows = std::array<std::string, kCellRows>;

// Row and column of each bar in a digit's 5 x 5 cell; the horizontal bars
// fill columns 1-3.
struct BarCell {
  int row;
  int column;
  char mark;
};

// Indexed by DigitBar value, so the entries must keep that enum's order.
constexpr BarCell kBarCells[kDigitBarCount] = {
    {1, 0, '|'},  // upper-left
    {3, 0, '|'},  // lower-left
    {0, 1, '-'},  // top
    {1, 2, '|'},  // upper centre
    {2, 1, '-'},  // middle
    {3, 2, '|'},  // lower centre
    {4, 1, '-'},  // bottom
    {1, 4, '|'},  // upper-right
    {3, 4, '|'},  // lower-right
};

// Marks go into a blank cell first, so even a dark digit adds exactly five characters to each row
// and later digits stay aligned.
void AppendDigit(const Lcd& lcd, int digit, DigitRows& rows) {
  DigitRows cell;
  cell.fill(std::string(kCellWidth, ' '));
  for (int b = 0; b < kDigitBarCount; ++b) {
    DigitBar bar = static_cast<DigitBar>(b);
    if (!lcd.DigitBarLit(digit, bar)) continue;
    const BarCell& c = kBarCells[b];
    // The mark also sets the length: the middle bar, {2, 1, '-'}, fills columns 1 to 3 of row 2.
    int length = c.mark == '-' ? 3 : 1;
    for (int k = 0; k < length; ++k) cell[c.row][c.column + k] = c.mark;
  }
  for (int r = 0; r < kCellRows; ++r) rows[r] += cell[r];
}

// Adds two characters to every row, lit or not, to keep the columns in place.
void AppendSeparator(const Lcd& lcd, int separator, DigitRows& rows) {
  for (int r = 0; r < kCellRows; ++r) {
    // The upper dot sits level with the middle bar, the lower with the bottom.
    bool lit = (r == 2 && lcd.SeparatorDotLit(separator, 0)) ||
               (r == 4 && lcd.SeparatorDotLit(separator, 1));
    rows[r] += lit ? 'o' : ' ';
    rows[r] += ' ';
  }
}

// Each row comes to 39 characters: 6 x 5 for the digits, 5 spaces between them and 2 x 2 for the
// separators.
DigitRows DigitLines(const Lcd& lcd) {
  DigitRows rows;
  for (int d = 0; d < kDigits; ++d) {
    if (d > 0) {
      for (auto& row : rows) row += ' ';
    }
    if (d == 2) AppendSeparator(lcd, 0, rows);
    if (d == 4) AppendSeparator(lcd, 1, rows);
    AppendDigit(lcd, d, rows);
  }
  return rows;
}

std::string UpperLine(const Lcd& lcd, int row) {
  std::string line;
  for (int i = 0; i < kUpperColumns; ++i) line += lcd.UpperDotLit(i, row) ? '#' : '.';
  return line;
}

}  // namespace

std::string MainMatrixText(const Lcd& lcd) {
  std::string text;
  for (int row = 0; row < kMainRows; ++row) {
    for (int i = 0; i < kMainColumns; ++i) text += lcd.MainDotLit(i, row) ? '#' : '.';
    text += '\n';
  }
  return text;
}

std::string UpperMatrixText(const Lcd& lcd) {
  std::string text;
  for (int row = 0; row < kUpperRows; ++row) text += UpperLine(lcd, row) + '\n';
  return text;
}

std::string DigitsText(const Lcd& lcd) {
  std::string text;
  for (const auto& row : DigitLines(lcd)) text += row + '\n';
  return text;
}

std::string IndicatorsText(const Lcd& lcd) {
  std::string text;
  // Some words have spaces, so a comma parts them.
  auto add = [&text](const char* word) {
    if (!text.empty()) text += ", ";
    text += word;
  };
  for (int n = 0; n < kIndicatorCount; ++n) {
    if (lcd.IndicatorShown(static_cast<Indicator>(n))) add(kIndicators[n].word);
  }
  // The lamp state is the one last drawn, in step with the elements.
  if (lcd.lamp_drawn()) add("lamp");
  return text;
}

std::string FaceText(const Lcd& lcd) {
  // One index r walks both blocks below, so unequal heights would drop rows or ask for rows that
  // do not exist.
  static_assert(kUpperRows == kCellRows, "the upper matrix and the digits share their lines");
  std::string text;
  DigitRows digits = DigitLines(lcd);
  for (int r = 0; r < kCellRows; ++r) text += UpperLine(lcd, r) + "   " + digits[r] + '\n';
  text += MainMatrixText(lcd);
  std::string indicators = IndicatorsText(lcd);
  text += "indicators: " + (indicators.empty() ? std::string("none") : indicators) + '\n';
  return text;
}

std::string FaceTextArt(Lcd& lcd) {
  lcd.RefreshDisplay();
  return FaceText(lcd);
}

}  // namespace orvane
