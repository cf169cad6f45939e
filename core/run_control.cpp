#include "core/run_control.h"

#include "core/emulation_error.h"
#include "core/machine.h"
#include "core/run_host.h"
#include "platform/messages.h"

namespace orvane {

RunControl::RunControl(Machine& machine, RunHost& host, Messages& messages)
    : machine_(machine), host_(host), messages_(messages), history_(machine) {}

void RunControl::SetBreakpointCheck(StopCheck check, void* context) {
  breakpoint_check_ = check;
  breakpoint_context_ = context;
}

void RunControl::SetWristappCheck(StopCheck check, void* context) {
  wristapp_check_ = check;
  wristapp_context_ = context;
}

void RunControl::ClearLimits() {
  time_limit_ms_ = std::numeric_limits<double>::infinity();
  tick_limit_ = std::numeric_limits<int64_t>::max();
}

void RunControl::SetLogActive(bool on) {
  log_active_ = on;
  if (!on) history_.Clear();
}

bool RunControl::KeepRunning(RunMode mode, int stop_address) const {
  const int pc = machine_.state().cpu.regs.pc;
  return mode == RunMode::kUntil ? pc != stop_address : pc == stop_address;
}

void RunControl::RunUntil(RunMode mode, int stop_address) {
  running_ = true;
  time_limit_reached_ = false;
  try {
    RunPasses(mode, stop_address);
  } catch (const EmulationError& error) {
    // The machine stays as the error left it; the run is over.
    messages_.Error(error.what());
  }
  running_ = false;
  host_.UpdateWindows();
}

void RunControl::RunPasses(RunMode mode, int stop_address) {
  const StateBlock& s = machine_.state();
  // Read once: changing them during the run takes effect at the next run.
  const bool real_time = real_time_;
  const bool log = log_active_;
  double run_start = s.time_ms;
  double last_refresh = s.time_ms;
  double last_time = s.time_ms;
  double real_start = real_time ? host_.RealTimeMs() : 0;
  int64_t ticks_left = tick_limit_;
  const double time_limit = time_limit_ms_;

  int n = 1;
  while (running_ && KeepRunning(mode, stop_address)) {
    if (ticks_left <= 0) break;
    if (!(s.time_ms < time_limit)) {
      time_limit_reached_ = true;
      break;
    }
    if (breakpoint_check_ && breakpoint_check_(breakpoint_context_)) running_ = false;
    if (wristapp_check_ && wristapp_check_(wristapp_context_)) running_ = false;
    if (log) history_.LogIfPcChanged();
    if (machine_.HighSpeed()) {
      ++high_speed_ticks_;
    } else {
      ++low_speed_ticks_;
    }
    machine_.SchedulerTick();
    --ticks_left;
    if (++n < kTicksPerPass) continue;

    n = 0;
    if (s.time_ms < last_time) {
      // A reset during the run set the emulated time back: refresh and pacing
      // start afresh from there, instead of waiting for the old time to come
      // round again (no refresh) and racing to catch up (no pacing).
      run_start = s.time_ms;
      last_refresh = s.time_ms;
      if (real_time) real_start = host_.RealTimeMs();
    }
    last_time = s.time_ms;
    if (s.time_ms - last_refresh > kRefreshIntervalMs) {
      if (stop_address == kNoStopAddress) {
        host_.UpdateWindows();
      } else {
        host_.UpdateStatusBar();
      }
      host_.ProcessEvents();
      last_refresh = s.time_ms;
    }
    if (real_time) host_.WaitForRealTime(real_start + (s.time_ms - run_start));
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
  try {
    machine_.SchedulerTick();
  } catch (const EmulationError& error) {
    messages_.Error(error.what());
  }
  host_.UpdateWindows();
}

void RunControl::StepOver() {
  running_ = false;
  host_.CommitEdits();
  const int pc = machine_.state().cpu.regs.pc;
  int index;
  try {
    index = machine_.cpu().DecodeIndex(pc, kAccessNone);
  } catch (const EmulationError& error) {
    messages_.Error(error.what());
    return;
  }
  const InstructionEntry& entry = machine_.instruction_table()[index];
  switch (entry.operation) {
    case kJrs: case kJrl: case kJp: case kDjr: case kRet: case kRete: case kRets:
      RunUntil(RunMode::kWhile, pc);
      return;
    default:
      // Calls run until execution reaches the instruction after them; the sum
      // is not wrapped, so a call at the top of memory runs until paused.
      RunUntil(RunMode::kUntil, pc + entry.size);
  }
}

void RunControl::RunToCursor(int address) {
  host_.CommitEdits();
  if (address != 0) RunUntil(RunMode::kUntil, address);
}

void RunControl::StepBackwards() {
  running_ = false;
  if (!history_.StepBack()) {
    messages_.Info("Not enough data to go further");
    return;
  }
  host_.UpdateWindows();
}

}  // namespace orvane
