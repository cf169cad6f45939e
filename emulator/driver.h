// What drives an emulator from a program instead of from the windows: runs
// bounded as orvane-cli bounds them, buttons held down over stretches of
// emulated time, the loaded notice's steps between runs, and the trace
// written to a file. orvane-cli's options (app/) and a script's calls
// (scripting/) act through one, so a script runs the machine exactly as the
// command line does.
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "devices/display/buttons.h"
#include "machine/debug/watchpoints.h"
#include "machine/run_control.h"

namespace orvane {

class Emulator;
class TraceFile;

// The bound of every run whose end the program finds, until one is given.
inline constexpr double kDefaultLimitMs = 600000;

// Why a bounded run ended. A watchpoint, a breakpoint and a monitor's stop
// may end the same run.
struct RunOutcome {
  std::optional<WatchHit> watch;  // a watchpoint took an access
  bool breakpoint = false;        // breakpoints fired: their fired marks say which
  bool wristapp_stop = false;     // a stop of the current-wristapp monitor
  bool limit = false;             // it reached the end of its bound
  bool paused = false;            // Pause ended it (a command, a script's callback)
  std::string error;              // the emulation error that ended it (its box was shown)
  bool stopped_by_check() const { return watch.has_value() || breakpoint || wristapp_stop; }
};

class Driver {
 public:
  explicit Driver(Emulator& emulator);
  ~Driver();
  Driver(const Driver&) = delete;
  Driver& operator=(const Driver&) = delete;

  Emulator& emulator() { return emulator_; }

  static constexpr double kNoTarget = std::numeric_limits<double>::infinity();
  static constexpr int64_t kNoTicks = std::numeric_limits<int64_t>::max();

  // --limit-ms: the bound of every later run.
  void SetLimit(double ms) {
    limit_ms_ = ms;
    limit_given_ = true;
  }
  double limit_ms() const { return limit_ms_; }
  bool limit_given() const { return limit_given_; }
  // Where the runs of an option (or a script's call) end at the latest, from
  // now: a run whose end the program finds (Single Steps, up to an address,
  // Step Out) is bounded by the limit or its default; one of a length the
  // caller names only by a limit given.
  void BeginBound(bool length_named);

  // Runs the run loop towards its target (an emulated time, a number of
  // ticks, or neither), cut at the button events and the loaded notice's
  // steps, and at the end of the current bound (shared by all the runs of
  // one option, the steps of --steps included).
  RunOutcome RunBounded(RunMode mode, int stop_address, double target_ms, int64_t ticks);

  // Step Over and Step Out as the Debug menu's, bounded as RunBounded is.
  // Step Over: the error (after its box) when the instruction at PC cannot
  // be decoded. Step Out: false, running nothing, without a frame to return
  // from.
  RunOutcome StepOver();
  bool StepOut(RunOutcome& outcome);

  // The button goes down at down_ms and up hold_ms later, between the runs
  // that pass those times.
  void PressButtonAt(WatchButton button, double down_ms, double hold_ms);
  // The button events whose time has come, now.
  void ApplyDueButtonEvents();

  // A wristapp joins the manager's list, as its Add does, and the periodic
  // task is chosen, as its task button does: "" or why not. The manager
  // refuses some files without a word (its list shows what was added), and
  // shows a box for others; a program has no list to look at, so both are
  // told here.
  std::string AddWristapp(const std::string& file);
  std::string ChoosePeriodicTask(const std::string& file);

  // Starts writing the trace into the file (ending the one before); "" ends
  // it. "" or the message of the error.
  std::string StartTrace(const std::string& file);
  // "" or why the file was not written whole.
  std::string EndTrace();

 private:
  struct ButtonEvent {
    double time_ms;
    WatchButton button;
    bool down;
  };

  void ApplyDueNoticeSteps();
  double NextNoticeStepMs();
  uint64_t TicksRun();

  Emulator& emulator_;
  std::vector<ButtonEvent> button_events_;
  double limit_ms_ = kDefaultLimitMs;
  bool limit_given_ = false;
  double limit_end_ms_ = kNoTarget;
  std::unique_ptr<TraceFile> trace_file_;
  std::string trace_file_name_;
  bool was_tracing_ = false;  // the trace was on before the file began
};

}  // namespace orvane
