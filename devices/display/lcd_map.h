// Which LCD RAM bit lights which element of the watch face. Only pages 0-2,
// columns 0-44 carry anything the face shows; the rest of LCD RAM is stored
// by the bus and never seen.
#pragma once

#include <cstdint>

namespace orvane {

// The part of LCD RAM the face shows, kept as the shadow: page p column c at
// 45 * p + c.
inline constexpr int kShownPages = 3;
inline constexpr int kShownColumns = 45;
inline constexpr int kShadowSize = kShownPages * kShownColumns;

inline constexpr int ShadowIndex(int page, int column) { return page * kShownColumns + column; }

// Main matrix: 42 columns of 11 dots. Rows 0-4 are bits 0-4 of page 1 and
// rows 5-10 bits 0-5 of page 2, both at column 2 + i.
inline constexpr int kMainColumns = 42;
inline constexpr int kMainRows = 11;
inline constexpr int kMainFirstColumn = 2;
inline constexpr int kMainUpperRows = 5;  // rows kept in page 1

// Upper matrix: 12 columns of 5 dots, page 0 column 2 + i, bit j.
inline constexpr int kUpperColumns = 12;
inline constexpr int kUpperRows = 5;
inline constexpr int kUpperFirstColumn = 2;

// Six nine-bar digits, each over three bytes A, B, C of page 0 starting at
// column 15 + 5 * d.
inline constexpr int kDigits = 6;
inline constexpr int kDigitFirstColumn = 15;
inline constexpr int kDigitColumnStep = 5;
inline constexpr int kDigitBytes = 3;

inline constexpr int DigitColumn(int digit, int byte) {
  return kDigitFirstColumn + kDigitColumnStep * digit + byte;
}

// Ordered by byte, then by bit, which is also the order a changed byte's bars
// are repainted in: the upper-right and lower-right bars share one pixel and
// the lower-right one wins.
enum DigitBar : uint8_t {
  kBarUpperLeft,
  kBarLowerLeft,
  kBarTop,
  kBarUpperCentre,
  kBarMiddle,
  kBarLowerCentre,
  kBarBottom,
  kBarUpperRight,
  kBarLowerRight,
  kDigitBarCount
};

struct BarBit {
  uint8_t byte;  // 0 = A, 1 = B, 2 = C
  uint8_t bit;
};

inline constexpr BarBit kBarBits[kDigitBarCount] = {
    {0, 1},  // upper-left
    {0, 3},  // lower-left
    {1, 0},  // top
    {1, 1},  // upper centre
    {1, 2},  // middle
    {1, 3},  // lower centre
    {1, 4},  // bottom
    {2, 1},  // upper-right
    {2, 3},  // lower-right
};

// Two separators of two dots each: between digits 1 and 2, and 3 and 4.
inline constexpr int kSeparators = 2;
inline constexpr int kSeparatorDots = 2;  // 0 upper, 1 lower
inline constexpr int kSeparatorColumns[kSeparators] = {24, 34};
inline constexpr int kSeparatorBits[kSeparatorDots] = {2, 4};

// The ten indicators, in the order the display keeps its controls.
enum Indicator : uint8_t {
  kLbLapL,
  kLbLapA,
  kLbLapP,
  kImRepeat,
  kImMoon,
  kImTimer,
  kImArrow,
  kImChrono,
  kImAlarm,
  kImChime,
  kIndicatorCount
};

struct IndicatorInfo {
  const char* name;  // the control's name
  const char* word;  // what the user reads: docs/devices.md's and --lcd-text's word
  uint8_t page;
  uint8_t column;
  uint8_t bit;
  // Place in the panel. The three labels size themselves to their letter, so
  // their width and height are 0 here.
  int left;
  int top;
  int width;
  int height;
};

inline constexpr IndicatorInfo kIndicators[kIndicatorCount] = {
    {"LbLapL", "L", 0, 1, 3, 6, 4, 0, 0},
    {"LbLapA", "A", 0, 1, 2, 16, 4, 0, 0},
    {"LbLapP", "P", 0, 1, 0, 26, 4, 0, 0},
    {"ImRepeat", "looped arrow", 1, 1, 0, 8, 32, 28, 14},
    {"ImMoon", "crescent moon", 2, 1, 1, 14, 105, 13, 18},
    {"ImTimer", "hourglass", 1, 1, 1, 14, 40, 15, 19},
    {"ImArrow", "small triangle", 1, 1, 2, 16, 68, 9, 6},
    {"ImChrono", "stopwatch", 1, 1, 3, 14, 80, 13, 17},
    {"ImAlarm", "alarm clock", 2, 1, 5, 14, 132, 13, 18},
    {"ImChime", "musical note", 0, 0, 1, 116, 8, 15, 17},
};

// The letters of the three labels, which read "LAP" together.
inline constexpr char kIndicatorLetters[3] = {'L', 'A', 'P'};

}  // namespace orvane
