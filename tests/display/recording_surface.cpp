/*
 * Stores drawing calls in public arrays and counters instead of painting. Each element call checks
 * the glass count before recording, so drawing ahead of the first fill sets a flag that nothing
 * here clears. Indices go straight into the arrays, so callers must keep them in range.
 */
#include "tests/display/recording_surface.h"

namespace orvane::testing {

// The colour arrays have no initialiser in the class, so they get their undrawn mark here.
RecordingSurface::RecordingSurface() {
  for (auto& column : main) {
    for (auto& c : column) c = kNever;
  }
  for (auto& column : upper) {
    for (auto& c : column) c = kNever;
  }
  for (auto& digit : bars) {
    for (auto& c : digit) c = kNever;
  }
  for (auto& separator : separators) {
    for (auto& c : separator) c = kNever;
  }
  for (auto& c : indicator_colours) c = kNever;
}

// Recorded colours survive a fill; only the count changes.
void RecordingSurface::FillGlass(FaceColour) { ++counts.glass; }

void RecordingSurface::DrawMainDot(int column, int row, FaceColour colour) {
  if (counts.glass == 0) drawn_before_glass = true;
  ++counts.main_dots;
  main[column][row] = colour;
}

void RecordingSurface::DrawUpperDot(int column, int row, FaceColour colour) {
  if (counts.glass == 0) drawn_before_glass = true;
  ++counts.upper_dots;
  upper[column][row] = colour;
}

void RecordingSurface::DrawDigitBar(int digit, DigitBar bar, FaceColour colour) {
  if (counts.glass == 0) drawn_before_glass = true;
  ++counts.bars;
  bars[digit][bar] = colour;
}

void RecordingSurface::DrawSeparatorDot(int separator, int dot, FaceColour colour) {
  if (counts.glass == 0) drawn_before_glass = true;
  ++counts.separator_dots;
  separators[separator][dot] = colour;
}

void RecordingSurface::ShowIndicator(Indicator indicator, bool is_shown, FaceColour colour) {
  if (counts.glass == 0) drawn_before_glass = true;
  ++counts.indicators;
  // Hiding an indicator counts as a draw too.
  ++indicator_draws[indicator];
  shown[indicator] = is_shown;
  indicator_colours[indicator] = colour;
}

}  // namespace orvane::testing
