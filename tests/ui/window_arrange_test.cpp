// Arrange windows: the packing of frames into the screen's free area.
#include "ui/window_arrange.h"

#include <gtest/gtest.h>

#include <vector>

namespace orvane {
namespace {

// Runs a table of frame sizes through ArrangeFrames and compares the corners it returns, covering
// free spots as well as the fallbacks for a frame that fits nowhere free or exceeds the area.
TEST(ArrangeFramesTest, EachFrameTakesTheHighestThenLeftmostFreeSpot) {
  const struct {
    const char* what;
    QRect area;
    std::vector<QSize> frames;
    // One corner per frame, in the same order and in screen coordinates, so the area's own offset
    // is included. In the first case the 395 wide frame fits neither the 164 pixels right of x 836
    // nor the 250 under the first frame, so it drops to y 516.
    std::vector<QPoint> corners;
  } cases[] = {
      {"a first start's three windows",
       {0, 0, 1000, 800},
       {{250, 200}, {586, 516}, {395, 237}},
       {{0, 0}, {250, 0}, {0, 516}}},
      {"a screen whose free area starts below a panel",
       {100, 30, 1000, 800},
       {{250, 200}, {250, 100}},
       {{100, 30}, {350, 30}}},
      {"twelve that fill the area in rows",
       {0, 0, 800, 600},
       std::vector<QSize>(12, QSize(200, 200)),
       {{0, 0},
        {200, 0},
        {400, 0},
        {600, 0},
        {0, 200},
        {200, 200},
        {400, 200},
        {600, 200},
        {0, 400},
        {200, 400},
        {400, 400},
        {600, 400}}},
      {"a short one beside a tall one, under a wide one",
       {0, 0, 600, 600},
       {{400, 100}, {200, 500}, {150, 150}},
       {{0, 0}, {400, 0}, {0, 100}}},
      {"one with no free spot covers the least of the others",
       {0, 0, 600, 400},
       {{400, 400}, {300, 300}},
       {{0, 0}, {300, 0}}},
      {"one larger than the area starts at its corner",
       {0, 0, 600, 400},
       {{100, 100}, {800, 500}},
       {{0, 0}, {0, 0}}},
  };
  for (const auto& c : cases) {
    // Names the case in a failure message, since all cases share one expectation.
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ArrangeFrames(c.frames, c.area), c.corners);
  }
}

}  // namespace
}  // namespace orvane
