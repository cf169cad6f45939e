// The buzzer's tone generator on OSC1, and the level changes it records for sound.
#pragma once

#include <cstdint>

#include "core/state_block.h"

namespace orvane {

class Machine;

class Buzzer {
 public:
  explicit Buzzer(Machine& machine);

  void Reset();

  void Tick(int clock_kind) {
    if (clock_kind != 0) return;
  }

 private:
  Machine& machine_;
  StateBlock& state_;
};

}  // namespace orvane
