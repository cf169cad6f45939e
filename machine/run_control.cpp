#include "machine/run_control.h"

#include <algorithm>

#include "core/emulation_error.h"
#include "machine/debug/breakpoint_text.h"
#include "machine/machine.h"
#include "machine/run_host.h"
#include "machine/run_listener.h"
#include "platform/messages.h"

namespace orvane {

RunControl::RunControl(Machine& machine, RunHost& host, Messages& messages)
    : machine_(machine), host_(host), messages_(messages), history_(machine), fast_(machine) {}

void RunControl::SetWristappCheck(StopCheck check, void* context, const bool* armed,
                                  const bool* every_tick) {
  wristapp_check_ = check;
  wristapp_context_ = context;
  wristapp_armed_ = armed ? armed : &kAlwaysArmed;
  wristapp_every_tick_ = every_tick ? every_tick : &kNever;
}

void RunControl::ClearLimits() {
  time_limit_ms_ = std::numeric_limits<double>::infinity();
  tick_limit_ = std::numeric_limits<int64_t>::max();
}

void RunControl::AddListener(RunListener* listener) {
  if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end()) {
    listeners_.push_back(listener);
  }
}

void RunControl::RemoveListener(RunListener* listener) {
  const auto it = std::find(listeners_.begin(), listeners_.end(), listener);
  if (it != listeners_.end()) listeners_.erase(it);
}

bool RunControl::WantsRefreshPoints() const {
  if (host_.WantsRefreshPoints()) return true;
  return std::any_of(listeners_.begin(), listeners_.end(),
                     [](const RunListener* l) { return l->WantsRefreshPoints(); });
}

// By index: a listener may remove itself or another while it is told.
void RunControl::TellRefreshPoint() {
  for (size_t i = 0; i < listeners_.size(); ++i) {
    RunListener* listener = listeners_[i];
    listener->AtRefreshPoint();
    if (i < listeners_.size() && listeners_[i] != listener) --i;
  }
}

void RunControl::TellRunEnded() {
  for (size_t i = 0; i < listeners_.size(); ++i) {
    RunListener* listener = listeners_[i];
    listener->RunEnded();
    if (i < listeners_.size() && listeners_[i] != listener) --i;
  }
}

void RunControl::SetLogActive(bool on) {
  log_active_ = on;
  if (!on) history_.Clear();
}

void RunControl::RunUntil(RunMode mode, int stop_address) {
  running_ = true;
  time_limit_reached_ = false;
  machine_.debug().BeginRun();
  break_stop_.clear();
  run_error_.clear();
  step_back_refused_ = false;
  const uint64_t breakpoint_stops = breakpoints_.stops();
  // Anything may have written the memory since the last run.
  history_.ForgetSharing();
  try {
    if (clock_by_clock_) {
      RunPasses(mode, stop_address);
    } else {
      RunPassesFast(mode, stop_address);
    }
  } catch (const EmulationError& error) {
    // The machine stays as the error left it; the run is over.
    run_error_ = error.what();
    messages_.Error(error.what());
  }
  running_ = false;
  if (breakpoints_.stops() != breakpoint_stops) {
    break_stop_ = BreakStopText(breakpoints_, machine_.state().cpu);
  }
  if (!listeners_.empty()) TellRunEnded();
  machine_.PublishTime();
  host_.UpdateWindows();
}

namespace {

// How many ticks after the one about to run can go without looking at the
// limits: the emulated time, which grows by at most one low-speed tick per
// tick, stays below a limit `room` ms away, and the tick budget lasts.
int64_t TicksSurelyBelow(double room, int64_t ticks_left) {
  double ticks = room / kLowSpeedTickMs - 2;
  int64_t safe = ticks >= 1e15 ? int64_t{1} << 50 : ticks > 0 ? static_cast<int64_t>(ticks) : 0;
  return std::min(safe, ticks_left - 1);
}

}  // namespace

void RunControl::RunPasses(RunMode mode, int stop_address) {
  const StateBlock& s = machine_.state();
  // Read once: changing them during the run takes effect at the next run.
  const bool real_time = real_time_;
  const bool log = log_active_;
  const bool until = mode == RunMode::kUntil;
  // Raised during a tick by a watched access or the end of a Step Out.
  DebugAids& debug = machine_.debug();
  const DebugStop& debug_stop = debug.stop();
  PassEnds pass_ends(*this, real_time, stop_address);
  int64_t ticks_left = tick_limit_;
  const double time_limit = time_limit_ms_;

  // The tick counters are kept in locals during a pass, where the block's byte
  // writes cannot force them out of registers, and added up at every pass end
  // and when the loop is left, by an error too.
  struct Counts {
    RunControl& run;
    uint32_t high = 0, low = 0;
    void Flush() {
      run.high_speed_ticks_ += high;
      run.low_speed_ticks_ += low;
      high = low = 0;
    }
    ~Counts() { Flush(); }
  } counts{*this};

  // Inside a pass the registers change only at a tick that completes an
  // instruction or an interrupt entry; whatever else may change them or the
  // breakpoint list (commands, a nested run) happens between passes. The
  // breakpoint check changes nothing while both stay as they were, so it is
  // asked only at the first tick of a pass and after such ticks, with the
  // results of asking it at every tick.
  bool registers_may_differ = true;

  int64_t unchecked_ticks = 0;
  int n = 1;
  bool go = running_;
  // The ticks of one pass, up to the next refresh point; made for each
  // combination of stop checks, so that a check not in use costs nothing.
  auto pass = [&]<bool kWatchBreakpoints, bool kWatchWristapp>() {
    for (;;) {
      // Until: stop when PC reaches the address; while: when it leaves it.
      if ((s.cpu.regs.pc == stop_address) == until) {
        go = false;
        return;
      }
      if (--unchecked_ticks < 0) {
        // The limits are looked at only when they could have been reached.
        if (ticks_left <= 0) {
          go = false;
          return;
        }
        if (!(s.time_ms < time_limit)) {
          time_limit_reached_ = true;
          go = false;
          return;
        }
        unchecked_ticks = TicksSurelyBelow(time_limit - s.time_ms, ticks_left);
      }
      // A stop asked for here takes effect after this pass's tick.
      bool stop = false;
      if (kWatchBreakpoints && registers_may_differ) {
        stop = breakpoints_.CheckBreakpoints(s.cpu.regs);
      }
      if (kWatchWristapp && wristapp_check_(wristapp_context_)) stop = true;
      if (stop) running_ = false;
      if (log) {
        // Every tick since the last snapshot ran the devices, which write
        // their fields directly.
        machine_.bus().MarkDevicesWritten();
        history_.LogIfPcChanged();
      }
      // Counted by the speed the tick ran at, read once at its start.
      const int tick = machine_.SchedulerTick();
      if (tick & Machine::kTickHighSpeed) {
        ++counts.high;
      } else {
        ++counts.low;
      }
      if (kWatchBreakpoints) registers_may_differ = (tick & Machine::kTickCompletedCpu) != 0;
      --ticks_left;
      // A watchpoint took an access of this tick, or a Step Out ended in it:
      // the run stops after this tick, as for a breakpoint. Nothing raises
      // the flag unless DebugAids::MayRequestStop(), so one test per tick
      // (not more instances of the pass, which crowd the tick's own code).
      if (debug_stop.attention()) [[unlikely]] {
        if (debug.Attend()) {
          running_ = false;
          stop = true;
        }
      }
      if (++n >= kTicksPerPass) return;
      if (stop) {
        go = false;
        return;
      }
    }
  };

  while (go) {
    // Nothing inside a pass adds or removes a breakpoint or changes the
    // monitor's stops (their settings change while the window system works,
    // between passes, or between runs), so they are looked at once per pass:
    // one added between passes takes part from the next tick, and an idle
    // monitor costs nothing per tick.
    const bool breakpoints = !breakpoints_.empty();
    if (wristapp_check_ != nullptr && *wristapp_armed_) {
      if (breakpoints) {
        pass.template operator()<true, true>();
      } else {
        pass.template operator()<false, true>();
      }
    } else if (breakpoints) {
      pass.template operator()<true, false>();
    } else {
      pass.template operator()<false, false>();
    }
    if (!go) break;

    n = 0;
    registers_may_differ = true;
    counts.Flush();
    pass_ends.End();
    // Pause, a nested run or a stop check may have cleared the flag.
    go = running_;
  }
}

void RunControl::RefreshPoint(int stop_address) {
  if (stop_address == kNoStopAddress) {
    host_.UpdateWindows();
  } else {
    host_.UpdateStatusBar();
  }
  if (!listeners_.empty()) TellRefreshPoint();
  host_.ProcessEvents();
}

RunControl::PassEnds::PassEnds(RunControl& run, bool real_time, int stop_address)
    : run_(run),
      state_(run.machine_.state()),
      real_time_(real_time),
      stop_address_(stop_address),
      run_start_(state_.time_ms),
      last_refresh_(state_.time_ms),
      last_time_(state_.time_ms),
      real_start_(real_time ? run.host_.RealTimeMs() : 0) {}

bool RunControl::PassEnds::End() {
  RunHost& host = run_.host_;
  run_.machine_.PublishTime();
  const double time = state_.time_ms;
  if (time < last_time_) {
    // A reset during the run set the emulated time back: refresh and pacing
    // start afresh from there, instead of waiting for the old time to come
    // round again (no refresh) and racing to catch up (no pacing).
    run_start_ = time;
    last_refresh_ = time;
    if (real_time_) real_start_ = host.RealTimeMs();
  }
  last_time_ = time;
  bool refreshed = false;
  if (time - last_refresh_ > kRefreshIntervalMs) {
    run_.RefreshPoint(stop_address_);
    run_.history_.ForgetSharing();  // a command may have written the memory
    last_refresh_ = state_.time_ms;
    refreshed = true;
  }
  if (real_time_) {
    host.WaitForRealTime(real_start_ + (state_.time_ms - run_start_));
    run_.history_.ForgetSharing();
  }
  return refreshed;
}

bool RunControl::AskStopChecks() {
  bool stop = false;
  if (!breakpoints_.empty() && breakpoints_.CheckBreakpoints(machine_.state().cpu.regs)) {
    stop = true;
  }
  if (wristapp_check_ != nullptr && *wristapp_armed_ && wristapp_check_(wristapp_context_)) {
    stop = true;
  }
  if (stop) running_ = false;
  return stop;
}

// The same loop as RunPasses, its looks made in the same order, with the ticks
// between two looks that can see something run as stretches of the fast path.
// A stretch also runs through the pass ends at which nothing would happen: no
// refresh due, no pacing, no events since the last one looked at.
void RunControl::RunPassesFast(RunMode mode, int stop_address) {
  const StateBlock& s = machine_.state();
  const bool real_time = real_time_;
  const bool log = log_active_;
  const bool until = mode == RunMode::kUntil;
  PassEnds pass_ends(*this, real_time, stop_address);
  int64_t ticks_left = tick_limit_;
  const double time_limit = time_limit_ms_;

  StretchResult stretch;
  auto count = [this, &stretch] {
    high_speed_ticks_ += stretch.high_speed_ticks;
    low_speed_ticks_ += stretch.low_speed_ticks;
    stretch = StretchResult{};
  };
  // An error leaving a stretch still counts the ticks it ran.
  struct CountOnExit {
    decltype(count)& flush;
    ~CountOnExit() { flush(); }
  } count_on_exit{count};

  // Pass ends with something to do for the host: every one while pacing, and
  // while the sound output is open, which is handed the time at each.
  auto host_at_every_pass_end = [this, real_time] {
    return real_time || machine_.buzzer().sound().open.load(std::memory_order_relaxed);
  };
  int n = 1;
  bool look_at_pass_end = host_at_every_pass_end();
  bool go = running_;
  while (go) {
    for (;;) {
      if ((s.cpu.regs.pc == stop_address) == until) {
        go = false;
        break;
      }
      if (ticks_left <= 0) {
        go = false;
        break;
      }
      if (!(s.time_ms < time_limit)) {
        time_limit_reached_ = true;
        go = false;
        break;
      }
      // The breakpoints and the monitor's stops change only while the window
      // system works, where a stretch ends: looked at once per stretch.
      const bool monitor_armed = wristapp_check_ != nullptr && *wristapp_armed_;
      const bool checks = !breakpoints_.empty() || monitor_armed;
      bool stop = checks && AskStopChecks();
      if (log) history_.LogIfPcChanged();

      StretchGoal goal;
      goal.max_ticks = stop || ChecksNeedEveryTick() ? 1 : ticks_left;
      goal.time_limit = time_limit;
      goal.pass_position = n;
      goal.last_refresh = pass_ends.last_refresh();
      goal.end_at_pass_end = look_at_pass_end;
      goal.stop_address = stop_address;
      goal.until = until;
      goal.ask_checks = checks;
      goal.log = log;
      // The breakpoints alone the lane may leave unasked while they are settled.
      if (checks && !log && !monitor_armed) goal.only_breakpoints = &breakpoints_;
      goal.attend_debug = machine_.debug().MayRequestStop();
      fast_.Run(goal, *this, stretch);
      const int64_t ran = stretch.ticks;
      ticks_left -= ran;
      if (stretch.stopped_by_debug) running_ = false;
      const bool checked_stop = stop || stretch.stopped_by_check || stretch.stopped_by_debug;
      count();
      // Pass ends run through count nothing and see nothing.
      int64_t position = n + ran;
      if (position >= kTicksPerPass && position % kTicksPerPass == 0) break;
      n = static_cast<int>(position % kTicksPerPass);
      if (checked_stop) {
        go = false;
        break;
      }
    }
    if (!go) break;

    n = 0;
    look_at_pass_end = host_at_every_pass_end();
    // The events may have set the time back; the next pass end looks.
    if (pass_ends.End()) look_at_pass_end = true;
    go = running_;
  }
}

void RunControl::Run() {
  running_ = false;
  host_.CommitEdits();
  RunUntil(RunMode::kUntil, kNoStopAddress);
}

void RunControl::SingleStep() {
  running_ = false;
  host_.CommitEdits();
  RunUntil(RunMode::kWhile, machine_.state().cpu.regs.pc);
}

void RunControl::ClockStep() {
  running_ = false;
  host_.CommitEdits();
  machine_.debug().BeginRun();
  break_stop_.clear();
  run_error_.clear();
  step_back_refused_ = false;
  try {
    machine_.SchedulerTick();
    machine_.debug().Attend();  // no stop, but the status bar names a hit
  } catch (const EmulationError& error) {
    run_error_ = error.what();
    messages_.Error(error.what());
  }
  machine_.PublishTime();
  host_.UpdateWindows();
}

void RunControl::StepOver() {
  running_ = false;
  host_.CommitEdits();
  RunMode mode;
  int stop_address;
  if (StepOverTarget(mode, stop_address)) RunUntil(mode, stop_address);
}

bool RunControl::StepOverTarget(RunMode& mode, int& stop_address) {
  run_error_.clear();
  const int pc = machine_.state().cpu.regs.pc;
  int index;
  try {
    index = machine_.cpu().DecodeIndex(pc, kAccessNone);
  } catch (const EmulationError& error) {
    run_error_ = error.what();
    messages_.Error(error.what());
    return false;
  }
  const InstructionEntry& entry = machine_.instruction_table()[index];
  switch (entry.operation) {
    case kJrs:
    case kJrl:
    case kJp:
    case kDjr:
    case kRet:
    case kRete:
    case kRets:
      mode = RunMode::kWhile;
      stop_address = pc;
      return true;
    default:
      // Calls run until execution reaches the instruction after them; the sum
      // is not wrapped, so a call at the top of memory runs until paused.
      mode = RunMode::kUntil;
      stop_address = pc + entry.size;
      return true;
  }
}

bool RunControl::StepOut() {
  running_ = false;
  host_.CommitEdits();
  CallStack& calls = machine_.debug().call_stack();
  if (calls.depth() == 0) {
    messages_.Info(kNoFrameToStepOut);
    return false;
  }
  calls.StopBelowDepth(calls.depth());
  RunUntil(RunMode::kUntil, kNoStopAddress);
  calls.CancelStop();
  return true;
}

void RunControl::RunToCursor(int address) {
  host_.CommitEdits();
  if (address != 0) RunUntil(RunMode::kUntil, address);
}

bool RunControl::StepBackwards() {
  running_ = false;
  step_back_refused_ = !history_.StepBack();
  if (step_back_refused_) {
    // The status bar shows its hint beside the box (ui/status_text.h).
    host_.UpdateStatusBar();
    messages_.Info("Not enough data to go further");
    return false;
  }
  machine_.PublishTime();
  host_.UpdateWindows();
  return true;
}

}  // namespace orvane
