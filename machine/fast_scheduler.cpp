#include "machine/fast_scheduler.h"

#include <algorithm>

#include "core/emulated_time.h"
#include "machine/machine.h"
#include "machine/run_control.h"

namespace orvane {

namespace {

// One stretch: where it stands, the ticks whose time is not yet added, and the
// tick count at which it must end.
class Stretch {
 public:
  Stretch(Machine& machine, const StretchGoal& goal, StretchWatcher& watcher,
          StretchResult& result)
      : m_(machine),
        s_(machine.state()),
        goal_(goal),
        watcher_(watcher),
        result_(result),
        observe_fetches_(machine.bus().fetches_observed()) {}

  void Run();

 private:
  // The part of the current tick after the CPU's clock: the EEPROM, at high
  // speed the divider with the OSC1 devices on a crossing, and the time. The
  // stretch is then between two ticks.
  void Post();
  // The part of the next tick before the CPU's clock: at low speed the OSC1
  // devices.
  void Pre();
  // From the CPU's clock of this tick to that of `ticks` ticks later, the CPU
  // counting nothing that shows: the device parts of all ticks between.
  void Move(int64_t ticks);
  // OSC1 devices, `count` ticks, the first starting `first` ticks after the
  // time last summed, the others `stride` ticks apart.
  void AdvanceOsc1(int64_t count, int64_t first, int64_t stride);
  void CountTicks(int64_t ticks) {
    result_.ticks += ticks;
    if (high_) {
      result_.high_speed_ticks += static_cast<uint32_t>(ticks);
    } else {
      result_.low_speed_ticks += static_cast<uint32_t>(ticks);
    }
    unsummed_ += ticks;
  }
  void SumTime() {
    if (unsummed_ == 0) return;
    s_.time_ms = AddTicks(s_.time_ms, tick_ms_, unsummed_);
    unsummed_ = 0;
  }
  // Reads the speed for the ticks to come and works out where the stretch ends.
  void StartSpeed();
  // CPU clocks from this one on at which the CPU does nothing that shows.
  int64_t QuietClocks() const;
  // The looks the run loop makes before a tick; false when the stretch ends.
  bool Look();

  Machine& m_;
  StateBlock& s_;
  const StretchGoal& goal_;
  StretchWatcher& watcher_;
  StretchResult& result_;
  const bool observe_fetches_;

  bool high_ = false;
  double tick_ms_ = 0;
  int64_t unsummed_ = 0;  // ticks run whose length is not yet in the time
  int64_t end_ = 0;       // the stretch ends once result_.ticks reaches this
  int64_t check_end_ = kNoDeviceEvent;  // one tick after a stop check said stop
  bool eeprom_settled_ = true;
};

void Stretch::StartSpeed() {
  SumTime();
  high_ = m_.HighSpeed();
  tick_ms_ = high_ ? kHighSpeedTickMs : kLowSpeedTickMs;
  const int64_t done = result_.ticks;
  // Bounded, so that "more than left" stays a count that can be added to.
  const int64_t left = std::min(goal_.max_ticks, kNoDeviceEvent) - done;
  int64_t end = std::min(goal_.max_ticks, check_end_);
  // Before the first tick that would start at or past the time limit.
  const double limit = goal_.time_limit;
  end = std::min(end, done + TicksUntil(s_.time_ms, tick_ms_, left, limit,
                                        [limit](double t) { return !(t < limit); }));
  // After the first pass end at which a refresh is due (or the next one).
  const int64_t first_pass_end = kTicksPerPass - goal_.pass_position;
  auto pass_end_at_or_after = [first_pass_end](int64_t ticks) {
    if (ticks <= first_pass_end) return first_pass_end;
    return first_pass_end + (ticks - first_pass_end + kTicksPerPass - 1) / kTicksPerPass *
                                kTicksPerPass;
  };
  if (goal_.end_at_pass_end) {
    end = std::min(end, pass_end_at_or_after(done + 1));
  } else {
    const double last_refresh = goal_.last_refresh;
    int64_t due = TicksUntil(s_.time_ms, tick_ms_, left, last_refresh + kRefreshIntervalMs,
                             [last_refresh](double t) {
                               return t - last_refresh > kRefreshIntervalMs;
                             });
    if (due <= left) end = std::min(end, pass_end_at_or_after(done + std::max<int64_t>(due, 1)));
  }
  end_ = end;
}

void Stretch::AdvanceOsc1(int64_t count, int64_t first, int64_t stride) {
  if (count <= 0) return;
  m_.clock_timer().AdvanceOsc1(count);
  m_.stopwatch().AdvanceOsc1(count);
  if (m_.buzzer().Running()) {
    m_.buzzer().AdvanceOsc1(count, Osc1Times{s_.time_ms, tick_ms_, unsummed_ + first, stride});
  }
}

void Stretch::Post() {
  if (!eeprom_settled_) {
    m_.eeprom().Tick(kClockCpu);
    eeprom_settled_ = m_.eeprom().Settled();
  }
  if (high_) {
    if (s_.high_speed_divider >= kHighSpeedTicksPerOsc1 - 1) {
      s_.high_speed_divider = 0;
      AdvanceOsc1(1, 0, 1);
    } else {
      ++s_.high_speed_divider;
    }
  }
  CountTicks(1);
}

void Stretch::Pre() {
  if (!high_) AdvanceOsc1(1, 0, 1);
}

void Stretch::Move(int64_t ticks) {
  for (int64_t i = 0; i < ticks && !eeprom_settled_; ++i) {
    m_.eeprom().Tick(kClockCpu);
    eeprom_settled_ = m_.eeprom().Settled();
  }
  if (high_) {
    // The divider's crossings fall on the after-parts of these ticks.
    const int64_t divider = s_.high_speed_divider;
    const int64_t first = divider >= kHighSpeedTicksPerOsc1 - 1
                              ? 0
                              : kHighSpeedTicksPerOsc1 - 1 - divider;
    if (first >= ticks) {
      s_.high_speed_divider = static_cast<int32_t>(divider + ticks);
    } else {
      const int64_t after = ticks - 1 - first;
      s_.high_speed_divider = static_cast<int32_t>(after % kHighSpeedTicksPerOsc1);
      AdvanceOsc1(1 + after / kHighSpeedTicksPerOsc1, first, kHighSpeedTicksPerOsc1);
    }
  } else {
    // The before-parts of the next `ticks` ticks.
    AdvanceOsc1(ticks, 1, 1);
  }
  CountTicks(ticks);
}

int64_t Stretch::QuietClocks() const {
  const CpuState& c = s_.cpu;
  if (c.halted == 1) {
    if (c.pending[c.regs.sc >> 6] != 0) return 0;  // wakes on this clock
    // Only a timer's recomputed request can wake it before the run loop looks.
    int64_t osc1 = std::min(m_.clock_timer().Osc1TicksToRequestChange(),
                            m_.stopwatch().Osc1TicksToRequestChange());
    if (osc1 >= kNoDeviceEvent) return kNoDeviceEvent;
    if (!high_) return osc1;  // before the CPU in the same tick
    // After the CPU at high speed: seen on the clock of the tick that follows.
    const int64_t divider = s_.high_speed_divider;
    const int64_t first = divider >= kHighSpeedTicksPerOsc1 - 1
                              ? 0
                              : kHighSpeedTicksPerOsc1 - 1 - divider;
    return first + (osc1 - 1) * kHighSpeedTicksPerOsc1 + 1;
  }
  // Counted in 64 bits: a state file may carry any clock counts.
  const int64_t left = int64_t{c.clocks_needed} - c.clocks_done;
  return left > 1 ? left - 1 : 0;
}

bool Stretch::Look() {
  const int pc = s_.cpu.regs.pc;
  if ((pc == goal_.stop_address) == goal_.until) return false;
  bool stop = false;
  if (goal_.ask_checks) stop = watcher_.AskStopChecks();
  if (goal_.log) {
    SumTime();
    watcher_.LogIfPcChanged();
  }
  if (stop) {
    result_.stopped_by_check = true;
    check_end_ = result_.ticks + 1;
    end_ = std::min(end_, check_end_);
  }
  return true;
}

void Stretch::Run() {
  StartSpeed();
  eeprom_settled_ = m_.eeprom().Settled();
  Bus& bus = m_.bus();
  Cpu& cpu = m_.cpu();
  CpuState& c = s_.cpu;
  try {
    while (result_.ticks < end_) {
      Pre();
      // At the CPU's clock of this tick.
      for (;;) {
        int64_t quiet = QuietClocks();
        if (quiet == 0) break;
        quiet = std::min(quiet, end_ - result_.ticks);
        if (c.halted != 1) c.clocks_done += static_cast<int32_t>(quiet);
        if (result_.ticks + quiet >= end_) {
          Move(quiet - 1);
          Post();
          SumTime();
          return;
        }
        Move(quiet);
      }
      bus.ClearSfrWritten();
      if (c.halted != 1 && c.clocks_done >= c.clocks_needed) {
        cpu.FastBoundary();
      } else {
        cpu.Tick(kClockCpu);
      }
      const bool completed = c.clocks_done == c.clocks_needed;
      if (bus.sfr_written()) eeprom_settled_ = m_.eeprom().Settled();
      Post();
      if (result_.ticks >= end_) break;
      // The ticks to come at the new speed, from here.
      if (bus.sfr_written() && m_.HighSpeed() != high_) StartSpeed();
      if (result_.ticks >= end_) break;
      if ((completed || observe_fetches_) && !Look()) break;
    }
  } catch (...) {
    SumTime();
    throw;
  }
  SumTime();
}

}  // namespace

void FastScheduler::Run(const StretchGoal& goal, StretchWatcher& watcher, StretchResult& result) {
  Stretch(machine_, goal, watcher, result).Run();
}

}  // namespace orvane
