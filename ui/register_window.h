// A device's tool window that is one register view: its boxes come from the
// device's table of fields. The window keeps Visible, Top and Left in its
// section of Orvn.cfg.
#pragma once

#include <QWidget>
#include <span>

#include "ui/machine_window.h"
#include "ui/register_view.h"
#include "ui/window_list.h"
#include "ui/window_place.h"

namespace orvane {

// The width a window's title bar needs to show the whole title beside the
// window manager's buttons.
int TitleBarWidth(const QWidget& window);
// Makes a fixed-size tool window at least that wide.
void LeaveRoomForTitle(QWidget& window);

struct RegisterWindowSpec {
  const char* object_name;  // "TFClockTimer"
  const char* title;        // "Clock Timer"
  std::span<const RegisterField> fields;
  RegisterView::Access access;
  bool sizeable;
  WindowId section;  // whose section of Orvn.cfg it keeps
};

class RegisterWindow : public QWidget, public MachineWindow {
 public:
  RegisterWindow(StateBlock& state, const RegisterWindowSpec& spec, QWidget* parent);

  QWidget* widget() override { return this; }
  void Refresh() override { view_.Refresh(); }
  void Commit() override { view_.Commit(); }

  // Its section of Orvn.cfg: Visible, Top and Left.
  WindowPlace& place() { return place_; }

 private:
  RegisterView view_;
  WindowPlace place_;
};

}  // namespace orvane
