#include "devices/clock_timer/clock_timer.h"

#include <algorithm>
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

// The counter's bit 7, 6, 4 and 2 fall (raising FMT1, FMT2, FMT8, FMT32) when
// it steps onto a multiple of 256, 128, 32 and 8.
constexpr int kFlagPeriods[4] = {256, 128, 32, 8};

int64_t ClockTimer::Osc1TicksToStep() const {
  int divider = state_.clock_timer_divider;
  return divider >= kOsc1TicksPerTimerStep - 1 ? 1 : kOsc1TicksPerTimerStep - divider;
}

void ClockTimer::AdvanceOsc1(int64_t ticks) {
  if ((state_.sfr[kSfrClockTimerControl] & kTmrun) == 0 || ticks <= 0) return;
  const int64_t first = Osc1TicksToStep();
  if (ticks < first) {
    state_.clock_timer_divider = static_cast<uint8_t>(state_.clock_timer_divider + ticks);
    return;
  }
  const int64_t after_first = ticks - first;
  const int64_t steps = 1 + after_first / kOsc1TicksPerTimerStep;
  state_.clock_timer_divider = static_cast<uint8_t>(after_first % kOsc1TicksPerTimerStep);

  // The steps in one go: each flag is raised if its edge comes within them.
  // The requests follow the flags, enables and priority; enables and priority
  // hold still meanwhile and flags only gather, so recomputing once at the end
  // leaves the requests as recomputing at each rising flag does.
  uint8_t& counter = state_.sfr[kSfrClockTimerCounter];
  uint8_t raised = 0;
  for (int flag = 0; flag < 4; ++flag) {
    int period = kFlagPeriods[flag];
    int64_t first_edge = period - counter % period;
    if (first_edge <= steps) raised |= static_cast<uint8_t>(1 << flag);
  }
  counter = static_cast<uint8_t>(counter + steps);
  if (raised != 0) RaiseTimerFlags(machine_, raised, UpdateClockTimerRequests);
}

int64_t ClockTimer::Osc1TicksToRequestChange() const {
  if ((state_.sfr[kSfrClockTimerControl] & kTmrun) == 0) return kNoDeviceEvent;
  const uint8_t waiting = state_.sfr[kSfrTimerEnable] & ~state_.sfr[kSfrTimerFlags] &
                          kClockTimerFlags;
  const uint8_t counter = state_.sfr[kSfrClockTimerCounter];
  int64_t steps = kNoDeviceEvent;
  for (int flag = 0; flag < 4; ++flag) {
    if ((waiting >> flag & 1) == 0) continue;
    int period = kFlagPeriods[flag];
    steps = std::min<int64_t>(steps, period - counter % period);
  }
  if (steps == kNoDeviceEvent) return kNoDeviceEvent;
  return Osc1TicksToStep() + (steps - 1) * kOsc1TicksPerTimerStep;
}

uint8_t WriteClockTimerControl(Machine& machine, int, uint8_t value) {
  if ((value & kTmrst) == 0) return value;
  // The divider keeps its phase and clearing the counter raises no flag.
  machine.state().sfr[kSfrClockTimerCounter] = 0;
  return value & ~kTmrst;
}

}  // namespace orvane
