// TFDisplay, the "Main Display" window: the painted watch face in its lowered
// panel and the eight buttons of the watch. Holding a button down (mouse or
// any key while it has the focus) drives its input line to 0; letting go
// drives it back to 1. A held button is also let go when it loses the focus,
// when the window or the program is no longer the active one and when a
// modal dialog opens, since the mouse or key release then goes elsewhere and
// the button would stay down for good.
#pragma once

#include <QWidget>
#include <array>
#include <cstdint>

#include "devices/display/buttons.h"
#include "devices/display/face_painter.h"
#include "ui/machine_window.h"
#include "ui/window_place.h"

namespace orvane {

class FacePanel;
class Machine;
class WatchButtonWidget;

class TFDisplay : public QWidget, public MachineWindow {
 public:
  explicit TFDisplay(Machine& machine, QWidget* parent = nullptr);
  ~TFDisplay() override;

  QWidget* widget() override { return this; }
  // Brings the face up to date with LCD RAM and the lamp.
  void Refresh() override;
  // Every button held down by the mouse or a key comes up.
  void ReleaseHeldInput() override;

  // Section Display: Visible, Top and Left.
  WindowPlace& place() { return place_; }

 protected:
  bool event(QEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  Machine& machine_;
  FacePainter painter_;
  FacePanel* panel_ = nullptr;
  std::array<WatchButtonWidget*, kWatchButtonCount> buttons_{};
  uint64_t panel_drawings_ = 0;  // the painter's drawings the panel shows
  WindowPlace place_{*this, kWindowDisplay};
};

}  // namespace orvane
