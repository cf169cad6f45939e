#include "devices/display/buttons.h"

#include "devices/ports/ports.h"

namespace orvane {

void PressButton(Ports& ports, WatchButton button) {
  if (button < 0 || button >= kWatchButtonCount) return;
  ports.SetInputLine(kButtons[button].line, 0);
}

void ReleaseButton(Ports& ports, WatchButton button) {
  if (button < 0 || button >= kWatchButtonCount) return;
  ports.SetInputLine(kButtons[button].line, 1);
}

WatchButton FindButtonByCliName(std::string_view name) {
  for (int b = 0; b < kWatchButtonCount; ++b) {
    if (name == kButtons[b].cli_name) return static_cast<WatchButton>(b);
  }
  return kWatchButtonCount;
}

}  // namespace orvane
