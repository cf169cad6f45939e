// Run control: the run loop with its stop checks, the step-back history,
// real-time pacing, and the run and step commands of the Debug menu.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "machine/debug/breakpoints.h"
#include "machine/fast_scheduler.h"
#include "machine/step_history.h"

namespace orvane {

class Machine;
class Messages;
class RunHost;
class RunListener;

enum class RunMode {
  kUntil,  // run while PC differs from the stop address
  kWhile,  // run while PC equals it
};

inline constexpr int kNoStopAddress = -1;  // never equals a 16-bit PC
// Emulated time between two refreshes of the windows during a run.
inline constexpr double kRefreshIntervalMs = 37.853;
inline constexpr int kTicksPerPass = 128;
// Step Out with no call or interrupt to return from.
inline constexpr const char* kNoFrameToStepOut = "Not inside a call or an interrupt";

// A stop check, asked once per tick before the tick; true stops the machine
// one tick later. Context is the object that registered it.
using StopCheck = bool (*)(void* context);

class RunControl : private StretchWatcher {
 public:
  RunControl(Machine& machine, RunHost& host, Messages& messages);

  // The breakpoint list, asked at every tick of every run (not by Clock
  // Step). It is made with the run control, so a breakpoint added while a
  // run is in progress takes part from the next tick.
  BreakpointList& breakpoints() { return breakpoints_; }
  const BreakpointList& breakpoints() const { return breakpoints_; }
  // The current-wristapp monitor's stop check. armed, when given, is the
  // monitor's own flag of whether any of its stops is on: while it is false
  // the run loop does not call the check at all, so an idle monitor costs
  // nothing per tick. The flag may change only between the run loop's passes
  // (a setting changed while the window system works) or between runs; it is
  // looked at at the start of every pass.
  // every_tick, when given, is the check's flag that its answer may change
  // on a tick that completes no instruction (it read bytes the devices write,
  // at its last evaluation); the fast path then asks it before every tick,
  // as the clock-by-clock loop does. Without it the check must depend only
  // on what the CPU writes (see fast_scheduler.h).
  void SetWristappCheck(StopCheck check, void* context, const bool* armed = nullptr,
                        const bool* every_tick = nullptr);

  // Bounds for scripted runs (the headless runner): the next runs end before
  // the first tick at or past the emulated time, or after that many ticks.
  void SetTimeLimit(double time_ms) { time_limit_ms_ = time_ms; }
  void SetTickLimit(int64_t ticks) { tick_limit_ = ticks; }
  void ClearLimits();
  bool time_limit_reached() const { return time_limit_reached_; }

  // Listeners take part in every run from the next refresh point on; each is
  // told once however often it is added. Removing one during a run (from a
  // listener's own call too) is allowed.
  void AddListener(RunListener* listener);
  void RemoveListener(RunListener* listener);
  bool has_listeners() const { return !listeners_.empty(); }
  // Whether the refresh points of a run have anything to do: the host shows
  // windows, or a listener wants them. While nothing does, a run may pass
  // them by.
  bool WantsRefreshPoints() const;
  // The listeners' part of a refresh point, which the run loop gives them;
  // also for the listeners' own tests.
  void TellRefreshPoint();

  // The run loop.
  void RunUntil(RunMode mode, int stop_address);

  // Commands.
  void Run();
  void Pause() { running_ = false; }
  void SingleStep();
  void ClockStep();
  void StepOver();
  // The run Step Over makes from here: a Single Step for a jump or a return,
  // else up to the instruction after this one. False, after the error box,
  // when the instruction at PC cannot be decoded.
  bool StepOverTarget(RunMode& mode, int& stop_address);
  // Runs until the current frame of the call stack has returned (or the
  // program has abandoned it), then stops after that instruction. Without a
  // frame it says so and runs nothing; false then.
  bool StepOut();
  void RunToCursor(int address);
  // False, after the message, when the history holds nothing.
  bool StepBackwards();

  bool running() const { return running_; }
  // Why the last run stopped when breakpoints stopped it (BreakStopText),
  // else empty; until the next run or Clock Step begins.
  const std::string& break_stop() const { return break_stop_; }
  // True after a Step Backwards that found nothing to go back to, until the
  // next run, Clock Step or Step Backwards.
  bool step_back_refused() const { return step_back_refused_; }
  // The message of the emulation error that ended the last run, Clock Step
  // or Step Over (after its error box), or empty; until the next one begins.
  const std::string& run_error() const { return run_error_; }
  bool real_time() const { return real_time_; }
  void SetRealTime(bool on) { real_time_ = on; }
  bool log_active() const { return log_active_; }
  // The run loop's path: clock by clock, every tick through SchedulerTick (the
  // reference), or the fast path (the default), which lands on the same
  // states, ticks and times. Clock Step always ticks once by SchedulerTick.
  bool clock_by_clock() const { return clock_by_clock_; }
  void SetClockByClock(bool on) { clock_by_clock_ = on; }
  // Removing the mark discards the history.
  void SetLogActive(bool on);

  uint32_t high_speed_ticks() const { return high_speed_ticks_; }
  uint32_t low_speed_ticks() const { return low_speed_ticks_; }
  StepHistory& history() { return history_; }

 private:
  void RunPasses(RunMode mode, int stop_address);
  void RunPassesFast(RunMode mode, int stop_address);
  // What both loops do at the end of a pass: the time handed to the audio
  // thread, a reset's step back in time taken in, the refresh when it is
  // due, real-time pacing.
  class PassEnds {
   public:
    PassEnds(RunControl& run, bool real_time, int stop_address);
    // True when it refreshed (and let the window system work).
    bool End();
    double last_refresh() const { return last_refresh_; }

   private:
    RunControl& run_;
    const StateBlock& state_;
    const bool real_time_;
    const int stop_address_;
    double run_start_, last_refresh_, last_time_, real_start_;
  };
  // Asks both stop checks, as the loop does before a tick; clears the run flag
  // when one says stop.
  bool AskStopChecks() override;
  bool ChecksNeedEveryTick() override {
    return wristapp_check_ != nullptr && *wristapp_armed_ && *wristapp_every_tick_;
  }
  void LogIfPcChanged() override { history_.LogIfPcChanged(); }
  // The windows (all of them during a Run, only the status bar while
  // running to a stop address), then the listeners, then the host's events,
  // where a command given during the run acts.
  void RefreshPoint(int stop_address);
  // The listeners' part of a run's end.
  void TellRunEnded();

  Machine& machine_;
  RunHost& host_;
  Messages& messages_;
  StepHistory history_;
  FastScheduler fast_;
  BreakpointList breakpoints_;
  StopCheck wristapp_check_ = nullptr;
  void* wristapp_context_ = nullptr;
  const bool* wristapp_armed_ = &kAlwaysArmed;
  const bool* wristapp_every_tick_ = &kNever;
  static constexpr bool kNever = false;
  static constexpr bool kAlwaysArmed = true;

  std::vector<RunListener*> listeners_;
  bool running_ = false;
  std::string break_stop_;
  std::string run_error_;
  bool step_back_refused_ = false;
  bool real_time_ = true;
  bool log_active_ = false;
  bool clock_by_clock_ = false;
  uint32_t high_speed_ticks_ = 0;
  uint32_t low_speed_ticks_ = 0;

  double time_limit_ms_ = std::numeric_limits<double>::infinity();
  int64_t tick_limit_ = std::numeric_limits<int64_t>::max();
  bool time_limit_reached_ = false;
};

}  // namespace orvane
