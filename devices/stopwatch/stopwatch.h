// The stopwatch timer: BCD hundredths and tenths from OSC1, through a 256 Hz
// step whose fixed pattern turns 256 steps into exactly 100 hundredths.
#pragma once

#include <cstdint>

#include "core/emulated_time.h"
#include "core/state_block.h"

namespace orvane {

class Machine;

inline constexpr int kSfrStopwatchControl = 0x42;  // 0xFF42: bit 0 SWRUN, bit 1 SWRST
inline constexpr int kSfrStopwatchCounter = 0x43;  // 0xFF43: tenths in 7-4, hundredths in 3-0
inline constexpr uint8_t kSwrun = 0x01;
inline constexpr uint8_t kSwrst = 0x02;
inline constexpr uint8_t kFsw100 = 0x40;
inline constexpr uint8_t kFsw10 = 0x20;
inline constexpr uint8_t kFsw1 = 0x10;
inline constexpr int kOsc1TicksPerStopwatchStep = 128;

// True for the 100 values of the 256 Hz step at which a hundredth is counted.
bool IsHundredthStep(int step);

class Stopwatch {
 public:
  explicit Stopwatch(Machine& machine);

  // The stopwatch has no reset of its own (its divider and step survive a
  // machine reset); the machine reset registers its SFR callback.
  void RegisterCallbacks();

  // Counts OSC1 ticks (kind 0) only.
  void Tick(int clock_kind) {
    if (clock_kind != 0) return;
    if ((state_.sfr[kSfrStopwatchControl] & kSwrun) == 0) return;
    int divider = state_.stopwatch_divider + 1;
    if (divider < kOsc1TicksPerStopwatchStep) {
      state_.stopwatch_divider = static_cast<uint8_t>(divider);
      return;
    }
    state_.stopwatch_divider = 0;
    Step();
  }

  // What `ticks` OSC1 ticks do, in one call.
  void AdvanceOsc1(int64_t ticks);
  // A number of OSC1 ticks that surely pass before the stopwatch recomputes
  // its requests (a flag going from 0 to 1 while enabled): the tick at which it
  // does, or a horizon to ask again from, or kNoDeviceEvent when it is stopped
  // or nothing it could raise is enabled and clear.
  int64_t Osc1TicksToRequestChange() const;

 private:
  // One 256 Hz step, counting a hundredth on the steps of the pattern.
  void Step();

  Machine& machine_;
  StateBlock& state_;
};

// The write callback of 0xFF42: SWRST clears the counter, the divider and the
// step, and is stored as 0; SWRUN is stored as written.
uint8_t WriteStopwatchControl(Machine& machine, int offset, uint8_t value);

}  // namespace orvane
