// A surface that remembers the last colour of every element and counts the
// calls, so tests see exactly what a refresh repainted.
#pragma once

#include "devices/display/face_surface.h"

namespace orvane::testing {

struct SurfaceCounts {
  int glass = 0;
  int main_dots = 0;
  int upper_dots = 0;
  int bars = 0;
  int separator_dots = 0;
  int indicators = 0;

  int Total() const { return main_dots + upper_dots + bars + separator_dots + indicators; }
};

class RecordingSurface : public FaceSurface {
 public:
  void FillGlass(FaceColour) override;
  void DrawMainDot(int column, int row, FaceColour colour) override;
  void DrawUpperDot(int column, int row, FaceColour colour) override;
  void DrawDigitBar(int digit, DigitBar bar, FaceColour colour) override;
  void DrawSeparatorDot(int separator, int dot, FaceColour colour) override;
  void ShowIndicator(Indicator indicator, bool shown, FaceColour colour) override;

  SurfaceCounts counts;
  // Whether anything was drawn before the first glass fill.
  bool drawn_before_glass = false;

  // Last colour of each element; kNever until drawn.
  static constexpr FaceColour kNever = {1, 2, 3};
  FaceColour main[kMainColumns][kMainRows];
  FaceColour upper[kUpperColumns][kUpperRows];
  FaceColour bars[kDigits][kDigitBarCount];
  FaceColour separators[kSeparators][kSeparatorDots];
  bool shown[kIndicatorCount] = {};
  FaceColour indicator_colours[kIndicatorCount];
  int indicator_draws[kIndicatorCount] = {};

  RecordingSurface();
};

}  // namespace orvane::testing
