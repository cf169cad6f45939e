// TFBuzzer, the "Buzzer" window: the generator's control bits, frequency code
// and duty level. It only shows the machine; its boxes take no input.
#pragma once

#include "ui/register_window.h"

namespace orvane {

class TFBuzzer : public RegisterWindow {
 public:
  explicit TFBuzzer(StateBlock& state, QWidget* parent = nullptr);
};

}  // namespace orvane
