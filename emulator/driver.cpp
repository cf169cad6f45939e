#include "emulator/driver.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "cpu/disassembler.h"
#include "emulator/emulator.h"
#include "machine/debug/debug_text.h"
#include "machine/debug/trace_file.h"
#include "platform/file_system.h"
#include "wristapp/source_lines.h"
#include "wristapp/wristapp_manager.h"
#include "wristapp/wristapp_monitor.h"

namespace orvane {

Driver::Driver(Emulator& emulator) : emulator_(emulator) {}

Driver::~Driver() { EndTrace(); }

void Driver::BeginBound(bool length_named) {
  const double bound = limit_given_ || !length_named ? limit_ms_ : kNoTarget;
  limit_end_ms_ = emulator_.machine().state().time_ms + bound;
}

void Driver::PressButtonAt(WatchButton button, double down_ms, double hold_ms) {
  button_events_.push_back({down_ms, button, true});
  button_events_.push_back({down_ms + hold_ms, button, false});
  std::stable_sort(
      button_events_.begin(), button_events_.end(),
      [](const ButtonEvent& x, const ButtonEvent& y) { return x.time_ms < y.time_ms; });
}

// Button events that are due are applied between runs: a run is cut at the
// next event's time and resumed after it.
void Driver::ApplyDueButtonEvents() {
  Machine& machine = emulator_.machine();
  while (!button_events_.empty() && button_events_.front().time_ms <= machine.state().time_ms) {
    const ButtonEvent& event = button_events_.front();
    if (event.down) {
      PressButton(machine.ports(), event.button);
    } else {
      ReleaseButton(machine.ports(), event.button);
    }
    button_events_.erase(button_events_.begin());
  }
}

// The loaded notice's steps that are due: one per whole second of emulated
// time since the install, applied between runs as the button events are.
void Driver::ApplyDueNoticeSteps() {
  LoadedNotice& notice = emulator_.wristapps().notice();
  while (notice.visible() && notice.NextStepMs() <= emulator_.machine().state().time_ms) {
    notice.Step();
  }
}

double Driver::NextNoticeStepMs() {
  LoadedNotice& notice = emulator_.wristapps().notice();
  return notice.visible() ? notice.NextStepMs() : kNoTarget;
}

uint64_t Driver::TicksRun() {
  RunControl& run = emulator_.run();
  return static_cast<uint64_t>(run.high_speed_ticks()) + run.low_speed_ticks();
}

RunOutcome Driver::RunBounded(RunMode mode, int stop_address, double target_ms, int64_t ticks) {
  RunControl& run = emulator_.run();
  const StateBlock& state = emulator_.machine().state();
  CurrentWristappMonitor& monitor = emulator_.monitor();
  const double limit_end = limit_end_ms_;
  int64_t ticks_left = ticks;
  RunOutcome outcome;
  for (;;) {
    ApplyDueButtonEvents();
    const double next_event = button_events_.empty() ? kNoTarget : button_events_.front().time_ms;
    run.SetTimeLimit(std::min({target_ms, limit_end, next_event, NextNoticeStepMs()}));
    run.SetTickLimit(ticks_left);
    const uint64_t before = TicksRun();
    const uint64_t breaks_before = run.breakpoints().stops();
    const uint64_t monitor_stops = monitor.stops();
    run.RunUntil(mode, stop_address);
    run.ClearLimits();
    // A step falls due only where the run was cut for it, at the first tick
    // at or past its time, even when the run's own end is there too.
    ApplyDueNoticeSteps();
    ticks_left -= static_cast<int64_t>(TicksRun() - before);
    if (!run.run_error().empty()) {
      outcome.error = run.run_error();
      return outcome;
    }
    outcome.watch = emulator_.machine().debug().watchpoints().hit();
    outcome.breakpoint = run.breakpoints().stops() != breaks_before;
    outcome.wristapp_stop = monitor.stops() != monitor_stops;
    // The option ends here; the next one follows.
    if (outcome.stopped_by_check()) return outcome;
    if (!run.time_limit_reached()) {
      // Stopped on its own: at its address, after its ticks, at the end of
      // a Step Out, or paused (a command, or a listener that asked).
      const bool at_address = (state.cpu.regs.pc == stop_address) == (mode == RunMode::kUntil);
      const DebugStop& stop = emulator_.machine().debug().stop();
      const bool stepped_out = stop.requested() && stop.cause() == StopCause::kStepOut;
      outcome.paused = !at_address && !stepped_out && ticks_left > 0;
      return outcome;
    }
    const double now = state.time_ms;
    if (now >= target_ms) return outcome;
    if (now >= limit_end) {
      outcome.limit = true;
      return outcome;
    }
  }
}

namespace {

// A file named by a program, as the open dialog would give it: a full path,
// so that its companions are found beside it.
std::string FullPath(const std::string& file) {
  std::error_code error;
  std::filesystem::path path = std::filesystem::absolute(file, error);
  return error ? file : path.lexically_normal().string();
}

}  // namespace

// The open dialog only offers files that exist; a name given by a program
// may not.
std::string Driver::AddWristapp(const std::string& file) {
  const FileRead probe = emulator_.disk().Read(file, 0, 0, kTextFileLimit);
  if (!probe.ok()) return "Could not read " + file + ": " + probe.reason;
  if (emulator_.wristapps().AddWristappFile(FullPath(file))) return "";
  return "The wristapp was not added: its .app lacks Name, PAR or CODE, or the check word of "
         "its code (bytes 5-6) is 0";
}

std::string Driver::ChoosePeriodicTask(const std::string& file) {
  const FileRead probe = emulator_.disk().Read(file, 0, 0, kTextFileLimit);
  if (!probe.ok()) return "Could not read " + file + ": " + probe.reason;
  WristappManager& wristapps = emulator_.wristapps();
  wristapps.ChoosePeriodicTaskFile(FullPath(file));
  const TPeriodicTaskInfo& task = wristapps.task();
  if (task.Name.empty() || task.CodeFile.empty()) {
    return "The periodic task was not read: its .tsk lacks Name or CODE";
  }
  return "";
}

RunOutcome Driver::StepOver() {
  RunMode mode;
  int stop_address;
  if (!emulator_.run().StepOverTarget(mode, stop_address)) {
    RunOutcome outcome;
    outcome.error = emulator_.run().run_error();
    return outcome;
  }
  return RunBounded(mode, stop_address, kNoTarget, kNoTicks);
}

bool Driver::StepOut(RunOutcome& outcome) {
  CallStack& calls = emulator_.machine().debug().call_stack();
  if (calls.depth() == 0) return false;
  // The runs between button events all wait for the frame.
  calls.StopBelowDepth(calls.depth());
  outcome = RunBounded(RunMode::kUntil, kNoStopAddress, kNoTarget, kNoTicks);
  calls.CancelStop();
  return true;
}

std::string Driver::StartTrace(const std::string& file) {
  std::string error = EndTrace();
  if (!error.empty() || file.empty()) return error;
  std::string reason;
  std::FILE* f = OpenStreamForWriting(file, reason);
  if (!f) return "Could not write the trace file " + file + ": " + reason;
  trace_file_name_ = file;
  Machine& machine = emulator_.machine();
  SourceLines& lines = emulator_.source_lines();
  trace_file_ = std::make_unique<TraceFile>(
      f, machine.bus(), machine.instruction_table(), emulator_.labels(),
      [&lines]() -> std::optional<LineLookup> {
        if (lines.empty()) return std::nullopt;
        return lines.Now();
      });
  TraceLog& trace = machine.debug().trace();
  was_tracing_ = trace.active();
  trace.SetSink(trace_file_.get());
  trace.SetActive(true);
  return "";
}

std::string Driver::EndTrace() {
  if (!trace_file_) return "";
  TraceLog& trace = emulator_.machine().debug().trace();
  // The windows' Trace Active stays as the user left it.
  trace.SetActive(was_tracing_);
  trace.SetSink(nullptr);
  const bool ok = trace_file_->Close();
  trace_file_.reset();
  return ok ? "" : "Could not write the trace file " + trace_file_name_;
}

}  // namespace orvane
