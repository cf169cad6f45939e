// Window > Arrange windows: every open window of the program laid out on one
// screen so that no two frames overlap, as far as they fit. The windows keep
// their sizes; the places they get are the ones Orvn.cfg keeps at exit.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <vector>

class QWidget;

namespace orvane {

// The corners of frames of the given sizes packed into area, in the order
// given: each goes to the highest free spot, and the leftmost of those, where
// it lies wholly inside the area and overlaps none placed before it. A frame
// that fits in no free spot goes where it covers the least of those placed
// before it, inside the area as far as its size allows.
std::vector<QPoint> ArrangeFrames(const std::vector<QSize>& frames, const QRect& area);

// Moves the windows (the first one first into the corner, the others
// tallest first) so that their frames do not overlap on area.
void ArrangeWindows(std::vector<QWidget*> windows, const QRect& area);

}  // namespace orvane
