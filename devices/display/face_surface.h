// What the display draws on. The Qt painter implements it for the window and
// for PNG pictures; tests implement it to see which elements were repainted.
// The display calls it only for elements that changed, so an implementation
// keeps what it was given until told otherwise.
#pragma once

#include "devices/display/face_colours.h"
#include "devices/display/lcd_map.h"

namespace orvane {

class FaceSurface {
 public:
  virtual ~FaceSurface() = default;

  // Fills the three element images with the glass colour (the display reset).
  virtual void FillGlass(FaceColour glass) = 0;
  // Main matrix dot: column 0-41, row 0-10.
  virtual void DrawMainDot(int column, int row, FaceColour colour) = 0;
  // Upper matrix dot: column 0-11, row 0-4.
  virtual void DrawUpperDot(int column, int row, FaceColour colour) = 0;
  virtual void DrawDigitBar(int digit, DigitBar bar, FaceColour colour) = 0;
  // Separator 0 (between digits 1 and 2) or 1 (between 3 and 4); dot 0 upper, 1 lower.
  virtual void DrawSeparatorDot(int separator, int dot, FaceColour colour) = 0;
  // A shown indicator is drawn in the on colour of the moment.
  virtual void ShowIndicator(Indicator indicator, bool shown, FaceColour colour) = 0;
};

}  // namespace orvane
