// Where every element of the face sits, in pixels. Kept free of any toolkit
// so the painter and the tests read the same numbers.
#pragma once

#include "devices/display/lcd_map.h"

namespace orvane {

// A rectangle with both corners inclusive, as the face's shapes are given.
struct PixelRect {
  int left;
  int top;
  int right;
  int bottom;
};

// The panel the window shows, and the three element images placed on it.
inline constexpr int kPanelWidth = 297;
inline constexpr int kPanelHeight = 173;

struct ImagePlace {
  int left;
  int top;
  int width;
  int height;
};

inline constexpr ImagePlace kUpperImage = {39, 7, 73, 46};
inline constexpr ImagePlace kSegmentImage = {135, 8, 156, 44};
inline constexpr ImagePlace kMainImage = {39, 56, 253, 111};

// The glass fills of the display reset, right and bottom edges exclusive. The
// segment fill reaches past the image's 156 pixels and is clipped to it.
inline constexpr PixelRect kUpperGlassFill = {0, 0, 73, 46};
inline constexpr PixelRect kSegmentGlassFill = {0, 0, 177, 44};
inline constexpr PixelRect kMainGlassFill = {0, 0, 253, 111};

// Main matrix dot: 5 x 9 pixels on a 6 x 10 pitch.
inline constexpr PixelRect MainDotRect(int column, int row) {
  return {6 * column + 1, 10 * row + 1, 6 * column + 5, 10 * row + 9};
}

// Upper matrix dot: 5 x 8 pixels on a 6 x 9 pitch.
inline constexpr PixelRect UpperDotRect(int column, int row) {
  return {6 * column + 1, 9 * row + 1, 6 * column + 5, 9 * row + 8};
}

// A bar is drawn as up to five rectangles (most of them one-pixel lines); the
// slanted ends of the outer bars come from lines that shrink by one pixel at
// each end as they move inward.
inline constexpr int kMaxBarParts = 5;

struct BarShape {
  int count;
  PixelRect parts[kMaxBarParts];
};

inline constexpr int DigitLeft(int digit) { return 27 * digit; }

inline constexpr BarShape DigitBarShape(int digit, DigitBar bar) {
  const int b = DigitLeft(digit);
  BarShape s{};
  switch (bar) {
    case kBarUpperLeft:
      s.count = 4;
      for (int k = 0; k < 4; ++k) s.parts[k] = {b + k, k, b + k, 20 - k};
      break;
    case kBarLowerLeft:
      s.count = 4;
      for (int k = 0; k < 4; ++k) s.parts[k] = {b + k, 22 + k, b + k, 42 - k};
      break;
    case kBarTop:
      s.count = 4;
      for (int k = 0; k < 4; ++k) s.parts[k] = {b + 2 + k, k, b + 18 - k, k};
      break;
    case kBarBottom:
      s.count = 4;
      for (int k = 0; k < 4; ++k) s.parts[k] = {b + 1 + k, 43 - k, b + 18 - k, 43 - k};
      break;
    case kBarUpperCentre:
      s.count = 1;
      s.parts[0] = {b + 8, 5, b + 12, 17};
      break;
    case kBarLowerCentre:
      s.count = 1;
      s.parts[0] = {b + 8, 25, b + 12, 38};
      break;
    case kBarMiddle:
      s.count = 5;
      s.parts[0] = {b + 3, 19, b + 16, 19};
      s.parts[1] = {b + 2, 20, b + 17, 20};
      s.parts[2] = {b + 1, 21, b + 18, 21};
      s.parts[3] = {b + 2, 22, b + 17, 22};
      s.parts[4] = {b + 3, 23, b + 16, 23};
      break;
    case kBarUpperRight:
      s.count = 4;
      for (int k = 0; k < 4; ++k) s.parts[k] = {b + 20 - k, k, b + 20 - k, 21 - k};
      break;
    case kBarLowerRight:
      s.count = 4;
      for (int k = 0; k < 4; ++k) s.parts[k] = {b + 20 - k, 21 + k, b + 20 - k, 43 - k};
      break;
    default:
      break;
  }
  return s;
}

// Separator dots: 4 x 4 pixels, upper dot level with the middle bar, lower
// dot level with the bottom bar.
inline constexpr PixelRect SeparatorDotRect(int separator, int dot) {
  const int left = separator == 0 ? 49 : 103;
  const int top = dot == 0 ? 20 : 40;
  return {left, top, left + 3, top + 3};
}

}  // namespace orvane
