// TFStopWatch, the "StopWatch Timer" window: the divider and step counter,
// the tenths and hundredths digits, the control bits, the three flags and
// enables and the request priority. Its commit writes the boxes the user
// changed straight into the state block, without callbacks or recomputed
// requests.
#pragma once

#include "ui/register_window.h"

namespace orvane {

class TFStopWatch : public RegisterWindow {
 public:
  explicit TFStopWatch(StateBlock& state, QWidget* parent = nullptr);
};

}  // namespace orvane
