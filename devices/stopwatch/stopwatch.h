// The stopwatch timer: BCD hundredths and tenths from OSC1.
#pragma once

#include <cstdint>

#include "core/state_block.h"

namespace orvane {

class Machine;

class Stopwatch {
 public:
  explicit Stopwatch(Machine& machine);

  // The stopwatch has no reset of its own (its divider and step survive a
  // machine reset); the machine reset registers its SFR callback.
  void RegisterCallbacks();

  void Tick(int clock_kind) {
    if (clock_kind != 0) return;
  }

 private:
  Machine& machine_;
  StateBlock& state_;
};

}  // namespace orvane
