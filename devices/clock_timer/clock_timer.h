// The clock timer: 256 Hz counter from OSC1 with 32, 8, 2 and 1 Hz flags.
#pragma once

#include <array>
#include <cstdint>

#include "core/state_block.h"

namespace orvane {

class Machine;

class ClockTimer {
 public:
  explicit ClockTimer(Machine& machine);

  // Builds the edge table, clears the divider, installs the SFR callbacks.
  void Reset();

  // Counts OSC1 ticks (kind 0) only.
  void Tick(int clock_kind) {
    if (clock_kind != 0) return;
    // TODO(devices): TMRUN, divider, counter steps and flags.
  }

 private:
  Machine& machine_;
  StateBlock& state_;
};

}  // namespace orvane
