// TFClockTimer, the "Clock Timer" window: the divider, the counter, the
// control bits, the four flags and enables and the request priority. Its
// commit writes the boxes the user changed straight into the state block: no
// callback runs and no request is recomputed.
#pragma once

#include "ui/register_window.h"

namespace orvane {

class TFClockTimer : public RegisterWindow {
 public:
  explicit TFClockTimer(StateBlock& state, QWidget* parent = nullptr);
};

}  // namespace orvane
