// Where a window stands, as its section of Orvn.cfg keeps it: whether it is
// open (for the sections with a Visible key), its Top and Left, and its Width
// and Height for the windows whose size is kept. Top, Left, Width and Height
// are the window's outer frame, title bar and borders included, read and
// written alike, so a window opens exactly where and as large as it was left.
//
// The place is given to the window before the window is first shown: the
// corner goes to the window manager as the corner of the frame, marked as
// chosen (Qt::WA_Moved), and the client area is the outer size less the frame
// the window manager announces for the window (frame_extents.h).
//
// How a window adopts it: one member, made with the window and its id,
//
//   WindowPlace place_{*this, kWindowPorts};
//
// - A section that holds nothing but the place (Visible, Top, Left, Width,
//   Height: most device windows, the CPU and display windows) is the place
//   itself: the window offers it (WindowPlace& place() { return place_; })
//   and the program's construction of its windows (Gui::Make, ui/gui.cpp)
//   hands it to the main window as that section's reader and writer.
// - A window whose section has more keys (bookmarks, header widths, folders)
//   keeps its own ReadSettings and WriteSettings and calls
//   place_.ReadSettings(ini) and place_.WriteSettings(ini) from them, at the
//   point where its section's key order (window_list.cpp) puts those keys.
//
// A place is given on a screen: the screen whose available area it overlaps
// most (the nearest when it overlaps none), at most that area's size and
// wholly inside it (FitOnScreens). What the file held is written back as it
// was for as long as the window stays where it was put, so a place meant for
// a screen that is not attached today is still there when it is.
//
// Which of the five keys a section has, their order and their defaults come
// from the section's layout in window_list.cpp. Nothing else is needed: the
// window is shown and hidden as usual, and its place is read from it as it is
// when the file is written.
#pragma once

#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <optional>
#include <vector>

#include "ui/settings_section.h"
#include "ui/window_list.h"

class QWidget;

namespace orvane {

// The frame a window given corner and outer size gets on the screens whose
// available areas are given: on the one it overlaps most, or the nearest, no
// larger than it and wholly inside it. Any int is taken, INT_MAX included.
// Without areas the place is returned as it is.
QRect FitOnScreens(QPoint corner, QSize outer, const std::vector<QRect>& areas);

class WindowPlace : public QObject, public SettingsSection {
 public:
  WindowPlace(QWidget& window, WindowId id);

  // The smallest outer size the window may take, also what a smaller size read
  // from the file is raised to.
  void SetMinimumSize(QSize outer);

  // Applies the keys at once; a window whose Visible is true is shown.
  void ReadSettings(const IniFile& ini) override;
  void WriteSettings(IniFile& ini) const override;

  // The outer frame as it would be written now: its corner and size, kept
  // apart, since the file may hold a corner and size whose sum no int holds.
  struct OuterFrame {
    QPoint corner;
    QSize size;
  };
  OuterFrame Frame() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  enum class Key { kVisible, kTop, kLeft, kWidth, kHeight };
  struct PlaceKey {
    Key key;
    const KeyDefault* entry;
  };

  // corner and outer size; an invalid size keeps the window's own.
  void Place(QPoint corner, QSize outer);
  void PlaceInside(QPoint corner, QSize outer, const QMargins& frame);

  QWidget& window_;
  const char* section_;
  std::vector<PlaceKey> keys_;
  QSize minimum_;
  bool shown_ = false;
  // What the window is to get when it is first shown.
  struct Pending {
    QPoint corner;
    QSize outer;
  };
  std::optional<Pending> pending_;
  // A place read from the file that the screens made the window leave: what
  // the file held, and where the window was put instead.
  struct Unfitted {
    QPoint stored_corner;
    QSize stored_outer;
    QPoint given_corner;
    QSize given_outer;  // invalid for the sections without a size
  };
  std::optional<Unfitted> unfitted_;
};

}  // namespace orvane
