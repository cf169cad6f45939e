// The 32 KB serial EEPROM on its bit-banged two-wire bus.
#pragma once

#include <cstdint>

#include "core/state_block.h"

namespace orvane {

class Machine;

class SerialEeprom {
 public:
  explicit SerialEeprom(Machine& machine);

  void Reset();

  void Tick(int clock_kind) {
    if (clock_kind != 2) return;
  }

 private:
  Machine& machine_;
  StateBlock& state_;
};

}  // namespace orvane
