// The clock timer: a 256 Hz counter from OSC1 whose bits 2, 4, 6 and 7 raise
// the 32, 8, 2 and 1 Hz flags on their falling edges.
#pragma once

#include <cstdint>

#include "core/emulated_time.h"
#include "core/state_block.h"

namespace orvane {

class Machine;

inline constexpr int kSfrClockTimerControl = 0x40;  // 0xFF40: bit 0 TMRUN, bit 1 TMRST
inline constexpr int kSfrClockTimerCounter = 0x41;  // 0xFF41: the 256 Hz count
inline constexpr uint8_t kTmrun = 0x01;
inline constexpr uint8_t kTmrst = 0x02;
inline constexpr int kOsc1TicksPerTimerStep = 128;

class ClockTimer {
 public:
  explicit ClockTimer(Machine& machine);

  // Clears the divider and installs the SFR callbacks of 0xFF40, 0xFF24 and
  // 0xFF22 (the SFRs themselves come from the memory reset).
  void Reset();

  // Counts OSC1 ticks (kind 0) only, so it keeps real time at either CPU speed.
  void Tick(int clock_kind) {
    if (clock_kind != 0) return;
    if ((state_.sfr[kSfrClockTimerControl] & kTmrun) == 0) return;
    // Counted in int, so that any divider a state file or the window leaves
    // (up to 0xFF) steps at once instead of wrapping.
    int divider = state_.clock_timer_divider + 1;
    if (divider < kOsc1TicksPerTimerStep) {
      state_.clock_timer_divider = static_cast<uint8_t>(divider);
      return;
    }
    state_.clock_timer_divider = 0;
    StepCounter();
  }

  // What `ticks` OSC1 ticks do, in one call.
  void AdvanceOsc1(int64_t ticks);
  // OSC1 ticks until the one at which a flag goes from 0 to 1 while enabled,
  // recomputing the timer's requests (kNoDeviceEvent when none ever will with
  // the registers as they are). Nothing else this timer does reaches the CPU
  // without the CPU reading it.
  int64_t Osc1TicksToRequestChange() const;

 private:
  // One 256 Hz step: the counter moves on and the falling edges set flags.
  void StepCounter();
  // OSC1 ticks until the next counter step.
  int64_t Osc1TicksToStep() const;

  Machine& machine_;
  StateBlock& state_;
};

// The write callback of 0xFF40: TMRST clears the counter and is stored as 0.
uint8_t WriteClockTimerControl(Machine& machine, int offset, uint8_t value);

}  // namespace orvane
