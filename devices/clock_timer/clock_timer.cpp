#include "devices/clock_timer/clock_timer.h"

#include <array>

#include "machine/machine.h"
#include "devices/interrupt_controller/interrupt_controller.h"

namespace orvane {

namespace {

// Counter value -> the four signals whose falling edges raise the flags, in
// flag order: bit 0 = counter bit 7 (FMT1), bit 1 = bit 6 (FMT2), bit 2 = bit 4
// (FMT8), bit 3 = bit 2 (FMT32). Two look-ups replace four edge tests per step.
constexpr std::array<uint8_t, 256> BuildEdgeTable() {
  std::array<uint8_t, 256> table{};
  for (int i = 0; i < 256; ++i) {
    table[i] = static_cast<uint8_t>(((i >> 7) & 1) | ((i >> 6) & 1) << 1 | ((i >> 4) & 1) << 2 |
                                    ((i >> 2) & 1) << 3);
  }
  return table;
}

constexpr std::array<uint8_t, 256> kEdgeTable = BuildEdgeTable();

}  // namespace

ClockTimer::ClockTimer(Machine& machine) : machine_(machine), state_(machine.state()) {}

void ClockTimer::Reset() {
  state_.clock_timer_divider = 0;
  machine_.bus().AddCallback(kCallbackWrite, kSfrClockTimerControl, WriteClockTimerControl);
  InstallTimerInterruptCallbacks(machine_.bus());
}

void ClockTimer::StepCounter() {
  uint8_t& counter = state_.sfr[kSfrClockTimerCounter];
  uint8_t old_count = counter;
  counter = static_cast<uint8_t>(old_count + 1);
  uint8_t falling = kEdgeTable[old_count] & ~kEdgeTable[counter] & kClockTimerFlags;
  if (falling == 0) return;
  RaiseTimerFlags(machine_, falling, UpdateClockTimerRequests);
}

uint8_t WriteClockTimerControl(Machine& machine, int, uint8_t value) {
  if ((value & kTmrst) == 0) return value;
  // The divider keeps its phase and clearing the counter raises no flag.
  machine.state().sfr[kSfrClockTimerCounter] = 0;
  return value & ~kTmrst;
}

}  // namespace orvane
