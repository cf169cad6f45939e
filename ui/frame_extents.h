// The frame the window manager will put around a window that is not mapped
// yet. Under X11 a program can only ask for its client area's size, so to
// open a window at a given outer size it asks the window manager beforehand
// how wide the borders and the title bar will be (_NET_REQUEST_FRAME_EXTENTS).
#pragma once

#include <QMargins>
#include <optional>

class QWidget;

namespace orvane {

// The frame of the top-level widget, whose native window must exist; nothing
// when no window manager tells (no X11, no window manager, or one that does
// not answer the request).
std::optional<QMargins> RequestFrameExtents(QWidget& window);

}  // namespace orvane
