// TFSvd, the "Supply Voltage Detection" window: the battery level the watch
// reads, set with a track bar (there is no battery to measure), and the
// firmware's two sampling modes. Moving the track bar changes nothing until
// the next commit, which writes the boxes the user changed straight into
// 0xFF12; the CPU cannot change the level itself.
#pragma once

#include "ui/register_window.h"

namespace orvane {

class TFSvd : public RegisterWindow {
 public:
  explicit TFSvd(StateBlock& state, QWidget* parent = nullptr);
};

}  // namespace orvane
