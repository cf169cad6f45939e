#include "devices/ports/ports.h"

#include "machine/machine.h"
#include "devices/interrupt_controller/interrupt_controller.h"

namespace orvane {

namespace {

uint8_t& Latch(StateBlock& s, int port) { return port == 0 ? s.p0_latch : s.p1_latch; }
uint8_t& External(StateBlock& s, int port) { return port == 0 ? s.p0_external : s.p1_external; }

// 0 for the K0 registers (even offsets 0x50, 0x52, 0x54), 1 for K1.
bool IsK1Register(int offset) { return (offset & 1) != 0; }

}  // namespace

Ports::Ports(Machine& machine) : machine_(machine), state_(machine.state()) {}

void Ports::Reset() {
  Bus& bus = machine_.bus();
  InstallKeyInterruptCallbacks(bus);
  bus.AddCallback(kCallbackWrite, kSfrK0Select, WriteKSelectOrCompare);
  bus.AddCallback(kCallbackWrite, kSfrK1Select, WriteKSelectOrCompare);
  bus.AddCallback(kCallbackWrite, kSfrK0Compare, WriteKSelectOrCompare);
  bus.AddCallback(kCallbackWrite, kSfrK1Compare, WriteKSelectOrCompare);
  bus.AddCallback(kCallbackWrite, kSfrK0Input, WriteKInput);
  bus.AddCallback(kCallbackWrite, kSfrK1Input, WriteKInput);
  bus.AddCallback(kCallbackWrite, kSfrP0Direction, WritePortDirection);
  bus.AddCallback(kCallbackWrite, kSfrP1Direction, WritePortDirection);
  bus.AddCallback(kCallbackWrite, kSfrP0Data, WritePortData);
  bus.AddCallback(kCallbackWrite, kSfrP1Data, WritePortData);

  state_.p0_latch = 0xFF;
  state_.p1_latch = 0xFF;
  state_.p0_external = 0xFF;
  state_.p1_external = 0xFF;
  // The EEPROM reset before this one released P00 through the external levels
  // left from before the reset (all 0 at program start), which put 0x01 in
  // 0xFF62 and showed a USB request. Recomputed here, the data registers hold
  // their reset value 0xFF again with the directions all inputs.
  RecomputePortData(state_, 0);
  RecomputePortData(state_, 1);
  state_.sfr[kSfrR3Outputs] &= ~kR33Lamp;
}

void Ports::SetInputLine(int line, int level) {
  int sfr = line >> 4;
  int bit = line & 15;
  level = level != 0 ? 1 : 0;
  if ((sfr == kSfrK0Input && bit < 8) || (sfr == kSfrK1Input && bit < 2)) {
    SetKLine(sfr, bit, level);
  } else if ((sfr == kSfrP0Data || sfr == kSfrP1Data) && bit < 8) {
    int port = sfr - kSfrP0Data;
    uint8_t& external = External(state_, port);
    external = static_cast<uint8_t>((external & ~(1 << bit)) | level << bit);
    RecomputePortData(state_, port);
  }
}

void Ports::SetKLine(int sfr_input, int bit, int level) {
  bool k1 = sfr_input == kSfrK1Input;
  uint8_t& input = state_.sfr[sfr_input];
  uint8_t old_levels = input;
  uint8_t new_levels = static_cast<uint8_t>((old_levels & ~(1 << bit)) | level << bit);
  input = new_levels;

  // The pins that were at their comparison level and have left it.
  uint8_t compare = state_.sfr[k1 ? kSfrK1Compare : kSfrK0Compare];
  uint8_t select = state_.sfr[k1 ? kSfrK1Select : kSfrK0Select];
  uint8_t edges = ~(old_levels ^ compare) & (new_levels ^ compare) & select;
  if (k1) edges &= 0x03;
  if (edges == 0) return;

  uint8_t& flags = state_.sfr[kSfrKeyFlags];
  if (k1) {
    flags |= kKeyFlagK1;
    UpdateK1Requests(machine_);
  } else {
    flags |= (edges & 0xF0) != 0 ? kKeyFlagK0High : kKeyFlagK0Low;
    UpdateK0Requests(machine_);
  }
}

void RecomputePortData(StateBlock& s, int port) {
  uint8_t direction = s.sfr[kSfrP0Direction + port];
  s.sfr[kSfrP0Data + port] =
      static_cast<uint8_t>((External(s, port) & ~direction) | (Latch(s, port) & direction));
}

uint8_t WriteKSelectOrCompare(Machine& machine, int offset, uint8_t value) {
  machine.state().sfr[offset] = value;
  if (IsK1Register(offset)) {
    UpdateK1Requests(machine);
  } else {
    UpdateK0Requests(machine);
  }
  return value;
}

// The input levels are the pins' own: the CPU cannot write them.
uint8_t WriteKInput(Machine& machine, int offset, uint8_t) { return machine.state().sfr[offset]; }

uint8_t WritePortDirection(Machine& machine, int offset, uint8_t value) {
  StateBlock& s = machine.state();
  s.sfr[offset] = value;
  RecomputePortData(s, offset - kSfrP0Direction);
  return value;
}

uint8_t WritePortData(Machine& machine, int offset, uint8_t value) {
  StateBlock& s = machine.state();
  int port = offset - kSfrP0Data;
  Latch(s, port) = value;
  RecomputePortData(s, port);
  return s.sfr[offset];
}

}  // namespace orvane
