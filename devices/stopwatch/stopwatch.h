// The stopwatch timer: BCD hundredths and tenths from OSC1.
#pragma once

#include <cstdint>

#include "core/state_block.h"

namespace orvane {

class Machine;

class Stopwatch {
 public:
  explicit Stopwatch(Machine& machine);

  void Reset();

  void Tick(int clock_kind) {
    if (clock_kind != 0) return;
  }

 private:
  Machine& machine_;
  StateBlock& state_;
};

}  // namespace orvane
