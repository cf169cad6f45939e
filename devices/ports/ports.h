// The K input ports (buttons, crown), the P ports (EEPROM data, USB request)
// and the lamp output R33.
//
// A pin is named by its input line: (SFR address - 0xFF00) * 16 + bit number.
#pragma once

#include <cstdint>

#include "core/state_block.h"

namespace orvane {

class Machine;

// Input lines of the pins in use.
inline constexpr int kLineCrownSet = 0x541;    // K01, "SET"
inline constexpr int kLineCrownHome = 0x542;   // K02, "HOME"
inline constexpr int kLineLight = 0x543;       // K03, "L"
inline constexpr int kLineMode = 0x544;        // K04, "MODE"
inline constexpr int kLineStop = 0x545;        // K05, "STOP/RESET"
inline constexpr int kLineStart = 0x546;       // K06, "START/SPLIT"
inline constexpr int kLineCrownCw = 0x550;     // K10, "CROWN CW"
inline constexpr int kLineCrownCcw = 0x551;    // K11, "CROWN CCW"
inline constexpr int kLineEepromData = 0x620;  // P00
inline constexpr int kLineUsbRequest = 0x623;  // P03, 0 = communication requested

// SFR offsets (address - 0xFF00).
inline constexpr int kSfrK0Select = 0x50;
inline constexpr int kSfrK1Select = 0x51;
inline constexpr int kSfrK0Compare = 0x52;
inline constexpr int kSfrK1Compare = 0x53;
inline constexpr int kSfrK0Input = 0x54;
inline constexpr int kSfrK1Input = 0x55;
inline constexpr int kSfrP0Direction = 0x60;
inline constexpr int kSfrP1Direction = 0x61;
inline constexpr int kSfrP0Data = 0x62;
inline constexpr int kSfrP1Data = 0x63;
inline constexpr int kSfrR3Outputs = 0x76;
inline constexpr uint8_t kR33Lamp = 0x08;  // R33: 1 = lamp on

class Ports {
 public:
  explicit Ports(Machine& machine);

  // Installs the interrupt controller's key callbacks and the ports' own, sets
  // latches and external levels to 0xFF, recomputes the data registers from
  // them and switches the lamp off.
  void Reset();

  // Moves one pin from outside the watch: a K pin may raise a key interrupt
  // factor, a P pin changes its external level. Other lines are ignored.
  void SetInputLine(int line, int level);

  // Bit (line mod 16) of the stored SFR byte 0xFF00 + line / 16, read directly:
  // no callbacks, no mask, no access flags.
  int ReadPortBit(int line) const { return (state_.sfr[(line >> 4) & 0xFF] >> (line & 15)) & 1; }

 private:
  void SetKLine(int sfr_input, int bit, int level);

  Machine& machine_;
  StateBlock& state_;
};

// The data register of P0 (port 0) or P1 (port 1) from its external levels,
// output latch and direction: outputs show the latch, inputs the outside.
void RecomputePortData(StateBlock& state, int port);

// Write callbacks of the port SFRs.
uint8_t WriteKSelectOrCompare(Machine& machine, int offset, uint8_t value);
uint8_t WriteKInput(Machine& machine, int offset, uint8_t value);
uint8_t WritePortDirection(Machine& machine, int offset, uint8_t value);
uint8_t WritePortData(Machine& machine, int offset, uint8_t value);

}  // namespace orvane
