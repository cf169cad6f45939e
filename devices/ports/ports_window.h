// TFPorts, the "Ports" window: the levels of the input pins K00-K06, K10 and
// K11 as the input registers hold them, and the lamp output R33. It only
// shows the machine: its boxes take no clicks, so they never show a level the
// pins do not have.
#pragma once

#include "ui/register_window.h"

namespace orvane {

class TFPorts : public RegisterWindow {
 public:
  explicit TFPorts(StateBlock& state, QWidget* parent = nullptr);
};

}  // namespace orvane
