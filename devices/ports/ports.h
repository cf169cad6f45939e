// The K input ports (buttons, crown), the P ports (EEPROM data, USB request)
// and the lamp output R33.
#pragma once

#include <cstdint>

#include "core/state_block.h"

namespace orvane {

class Machine;

class Ports {
 public:
  explicit Ports(Machine& machine);

  void Reset();

  // Moves one pin from outside the watch; line = (SFR address - 0xFF00) * 16 + bit.
  void SetInputLine(int line, int level);

  // Bit (line mod 16) of the stored SFR byte 0xFF00 + line / 16, read directly.
  int ReadPortBit(int line) const {
    return (state_.sfr[(line >> 4) & 0xFF] >> (line & 7)) & 1;
  }

 private:
  Machine& machine_;
  StateBlock& state_;
};

}  // namespace orvane
