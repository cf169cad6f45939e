#include "ui/window_arrange.h"

#include <QWidget>
#include <algorithm>
#include <cstdint>
#include <optional>

namespace orvane {

namespace {

// How much of the frames placed the rectangle covers, in pixels.
int64_t Covered(const QRect& rect, const std::vector<QRect>& placed) {
  int64_t covered = 0;
  for (const QRect& r : placed) {
    const QRect common = r.intersected(rect);
    if (!common.isEmpty()) covered += int64_t{common.width()} * common.height();
  }
  return covered;
}

bool IsHigherOrLefter(QPoint a, QPoint b) {
  return a.y() < b.y() || (a.y() == b.y() && a.x() < b.x());
}

}  // namespace

std::vector<QPoint> ArrangeFrames(const std::vector<QSize>& frames, const QRect& area) {
  std::vector<QRect> placed;
  std::vector<QPoint> corners;
  for (const QSize& size : frames) {
    // A free spot that is highest and leftmost touches the area's edges or
    // the frames already placed, on its left and on its top; so does the
    // spot where a frame too large for any free one covers the least.
    std::vector<int> xs = {area.left(), area.right() + 1 - size.width()};
    std::vector<int> ys = {area.top(), area.bottom() + 1 - size.height()};
    for (const QRect& r : placed) {
      xs.push_back(r.right() + 1);
      xs.push_back(r.left() - size.width());
      ys.push_back(r.bottom() + 1);
      ys.push_back(r.top() - size.height());
    }
    std::optional<QPoint> best;
    int64_t best_covered = 0;
    for (int y : ys) {
      for (int x : xs) {
        // Kept inside the area as far as the frame's size allows.
        const QPoint corner(std::max(area.left(), std::min(x, area.right() + 1 - size.width())),
                            std::max(area.top(), std::min(y, area.bottom() + 1 - size.height())));
        const int64_t covered = Covered(QRect(corner, size), placed);
        if (!best || covered < best_covered ||
            (covered == best_covered && IsHigherOrLefter(corner, *best))) {
          best = corner;
          best_covered = covered;
        }
      }
    }
    placed.push_back(QRect(*best, size));
    corners.push_back(*best);
  }
  return corners;
}

void ArrangeWindows(std::vector<QWidget*> windows, const QRect& area) {
  if (windows.empty()) return;
  // Tall frames first leave the short ones the room beside and below them.
  std::stable_sort(windows.begin() + 1, windows.end(), [](const QWidget* a, const QWidget* b) {
    return a->frameGeometry().height() > b->frameGeometry().height();
  });
  std::vector<QSize> frames;
  for (const QWidget* w : windows) frames.push_back(w->frameGeometry().size());
  const std::vector<QPoint> corners = ArrangeFrames(frames, area);
  // A window's position is that of its frame.
  for (size_t i = 0; i < windows.size(); ++i) windows[i]->move(corners[i]);
}

}  // namespace orvane
