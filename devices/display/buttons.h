// The watch's buttons and crown as the Main Display window offers them. A
// button held down drives its input line to 0, released to 1; the window's
// mouse and key handlers and the headless runner's --press all come here.
#pragma once

#include <string_view>

namespace orvane {

class Ports;

enum WatchButton {
  kButtonMode,
  kButtonCrownCw,
  kButtonLamp,
  kButtonCrownHome,
  kButtonCrownSet,
  kButtonCrownCcw,
  kButtonStop,
  kButtonStart,
  kWatchButtonCount
};

struct ButtonInfo {
  const char* control_name;  // the window's control
  const char* caption;
  const char* cli_name;  // the name --press takes
  int line;              // input line driven by the button
  // Place and size in the window's client area.
  int left;
  int top;
  int width;
  int height;
};

inline constexpr ButtonInfo kButtons[kWatchButtonCount] = {
    {"BMode", "MODE", "MODE", 0x544, 300, 4, 93, 33},
    {"BCrownCW", "CROWN CW", "CW", 0x550, 300, 44, 93, 21},
    {"BLamp", "L", "L", 0x543, 300, 68, 13, 25},
    {"BCrownHome", "HOME", "HOME", 0x542, 316, 68, 37, 25},
    {"BCrownSet", "SET", "SET", 0x541, 356, 68, 37, 25},
    {"BCrownCCW", "CROWN CCW", "CCW", 0x551, 300, 96, 93, 21},
    {"BStop", "STOP/RESET", "STOP", 0x545, 300, 124, 93, 33},
    {"BStart", "START/SPLIT", "START", 0x546, 87, 176, 126, 33},
};

// The Main Display window: a tool window with only a close box, holding the
// lowered face panel (face_geometry.h) and the buttons above.
inline constexpr const char* kDisplayWindowTitle = "Main Display";
inline constexpr int kDisplayClientWidth = 393;
inline constexpr int kDisplayClientHeight = 212;

// Mouse down or key down on a button. Key repeat presses again, which
// changes nothing.
void PressButton(Ports& ports, WatchButton button);
// Mouse up or key up.
void ReleaseButton(Ports& ports, WatchButton button);

// The button a --press name stands for (in any case: "mode" is MODE), or
// kWatchButtonCount when there is none.
WatchButton FindButtonByCliName(std::string_view name);

}  // namespace orvane
