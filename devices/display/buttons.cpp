/*
 * Turns button presses and releases into levels on the input lines listed in kButtons, and finds a
 * button by its command-line name.
 */
#include "devices/display/buttons.h"

#include <algorithm>
#include <cctype>

#include "devices/ports/ports.h"

namespace orvane {

void PressButton(Ports& ports, WatchButton button) {
  // Also stops kWatchButtonCount, the no-match result of FindButtonByCliName, from indexing past
  // the table.
  if (button < 0 || button >= kWatchButtonCount) return;
  ports.SetInputLine(kButtons[button].line, 0);
}

void ReleaseButton(Ports& ports, WatchButton button) {
  if (button < 0 || button >= kWatchButtonCount) return;
  ports.SetInputLine(kButtons[button].line, 1);
}

WatchButton FindButtonByCliName(std::string_view name) {
  // Only the first argument is upper-cased, so a cli_name in kButtons must be upper case to match.
  auto same = [](std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
             return std::toupper(static_cast<unsigned char>(x)) == y;
           });
  };
  for (int b = 0; b < kWatchButtonCount; ++b) {
    if (same(name, kButtons[b].cli_name)) return static_cast<WatchButton>(b);
  }
  return kWatchButtonCount;
}

}  // namespace orvane
