// TFDisplay, the "Main Display" window: the painted watch face in its lowered
// panel and the eight buttons of the watch. Holding a button down (mouse or
// any key while it has the focus) drives its input line to 0; letting go
// drives it back to 1.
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

class TFDisplay : public QWidget, public MachineWindow {
 public:
  explicit TFDisplay(Machine& machine, QWidget* parent = nullptr);
  ~TFDisplay() override;

  QWidget* widget() override { return this; }
  // Brings the face up to date with LCD RAM and the lamp.
  void Refresh() override;

  // Section Display: Visible, Top and Left.
  WindowPlace& place() { return place_; }

 private:
  Machine& machine_;
  FacePainter painter_;
  FacePanel* panel_ = nullptr;
  uint64_t panel_drawings_ = 0;  // the painter's drawings the panel shows
  WindowPlace place_{*this, kSectionDisplay};
};

}  // namespace orvane
