// The emulation side of the watch face: which LCD RAM bit lights which
// element, and the shadow of what was last drawn.
#pragma once

namespace orvane {

class Machine;

class Lcd {
 public:
  explicit Lcd(Machine& machine);
  // Redraws everything, then releases the light, mode, stop and start buttons.
  void Reset();

 private:
  Machine& machine_;
};

}  // namespace orvane
