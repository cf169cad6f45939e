// Emulated seconds per host second through the run loop, with every device,
// Real Time off; and the host's cost of running a sleeping watch in real time.
// Each run-loop figure is measured on both paths: the clock-by-clock loop (the
// reference, the run loop as it was before the fast path) and the fast path.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "bench/bench_programs.h"
#include "cpu/labels.h"
#include "devices/display/buttons.h"
#include "machine/debug/trace_file.h"
#include "machine/run_control.h"
#include "machine/run_host.h"
#include "wristapp/wristapp_monitor.h"

extern char** environ;

namespace orvane::bench {
namespace {

enum Path : bool { kFast = false, kClockByClock = true };

// Seconds of processor time this thread has used: unlike the wall clock it
// does not count the time the host gave to other programs meanwhile.
double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// Runs slices of emulated time through the run loop and reports emulated
// seconds per host second (of this thread's processor time) as a plain
// ratio: a counter for the JSON and CSV reports, and the same figure
// unabbreviated as the label, since the console writes counters of 1000 and
// more as "3.2k". Returns the host seconds.
double RunSlices(benchmark::State& st, Machine& machine, RunControl& run, double slice_ms) {
  double emulated_ms = 0;
  double host_seconds = 0;
  for (auto _ : st) {
    const double host_start = ThreadCpuSeconds();
    double start = machine.state().time_ms;
    run.SetTimeLimit(start + slice_ms);
    run.RunUntil(RunMode::kUntil, kNoStopAddress);
    emulated_ms += machine.state().time_ms - start;
    host_seconds += ThreadCpuSeconds() - host_start;
  }
  const double ratio = host_seconds > 0 ? emulated_ms / 1000.0 / host_seconds : 0;
  st.counters["x_real_time"] = ratio;
  char label[32];
  std::snprintf(label, sizeof label, "%.0f x real time", ratio);
  st.SetLabel(label);
  return host_seconds;
}

// Breakpoints that never fire on the mixed loop, which runs in ROM: each one's
// first condition asks for PC in RAM, the others watch other registers.
void AddBreakpoints(BreakpointList& list, int count, int conditions) {
  constexpr const char* kRegisters[] = {"A", "HL", "SC", "IX", "B", "SP", "low(PC)", "BR"};
  for (int i = 0; i < count; ++i) {
    list.Add("bench " + std::to_string(i));
    BreakCondition in_ram;  // PC in [F000..F7FF]
    list.AddCondition(i, in_ram);
    for (int k = 1; k < conditions; ++k) {
      BreakCondition c;
      FindConditionRegister(kRegisters[k], c.size, c.register_index);
      c.mask = 0xFF;
      c.low = static_cast<uint32_t>(i & 0x7F);
      c.high = c.low + 0x10;
      list.AddCondition(i, c);
    }
  }
}

// The current-wristapp monitor in the run: not there, there with no box
// ticked (as the program always has it), or with every box ticked (the loop
// never reaches a handler, so nothing stops).
enum class Monitor { kNone, kIdle, kTicked };

struct Rig {
  explicit Rig(const std::string& program, Path path, bool log = false,
               Monitor monitor = Monitor::kIdle)
      : b(program), run(*b.machine, host, b.messages) {
    if (monitor != Monitor::kNone) wristapp.emplace(*b.machine, run);
    if (monitor == Monitor::kTicked) {
      // The ACB table where the watch has it, in RAM.
      b.machine->bus().WritableRom()[0x34] = 0x33;
      b.machine->bus().WritableRom()[0x35] = 0xF1;
      wristapp->SetStateStop(true);
      wristapp->SetEventStop(true);
      wristapp->SetBackgroundStop(true);
    }
    run.SetRealTime(false);
    run.SetLogActive(log);
    run.SetClockByClock(path);
  }
  BenchMachine b;
  HeadlessRunHost host;
  RunControl run;
  std::optional<CurrentWristappMonitor> wristapp;
};

// A breakpoint on a register other than PC that never fires on the mixed
// loop either: the stack grown down into the first 256 bytes of RAM.
void AddStackBreakpoint(BreakpointList& list) {
  list.Add("stack overflow");
  BreakCondition deep;
  FindConditionRegister("SP", deep.size, deep.register_index);
  deep.low = 0xF000;
  deep.high = 0xF0FF;
  list.AddCondition(list.size() - 1, deep);
}

void RunEmulatedTime(benchmark::State& st, const std::string& program, bool log, Path path,
                     Monitor monitor = Monitor::kIdle, int breakpoints = 0, int conditions = 0,
                     bool stack_breakpoint = false) {
  Rig r(program, path, log, monitor);
  AddBreakpoints(r.run.breakpoints(), breakpoints, conditions);
  if (stack_breakpoint) AddStackBreakpoint(r.run.breakpoints());
  RunSlices(st, *r.b.machine, r.run, 100);
}

// Both paths of one benchmark.
#define ORVANE_BOTH_PATHS(function)                                                   \
  BENCHMARK_CAPTURE(function, clock_by_clock, kClockByClock)                          \
      ->Unit(benchmark::kMillisecond);                                                \
  BENCHMARK_CAPTURE(function, fast, kFast)->Unit(benchmark::kMillisecond)

void BM_RunLowSpeed(benchmark::State& st, Path path) {
  RunEmulatedTime(st, kMixedLoop, false, path);
}
void BM_RunHighSpeed(benchmark::State& st, Path path) {
  RunEmulatedTime(st, kMixedLoopHighSpeed, false, path);
}
void BM_RunLowSpeedLogged(benchmark::State& st, Path path) {
  RunEmulatedTime(st, kMixedLoop, true, path);
}
void BM_RunHighSpeedLogged(benchmark::State& st, Path path) {
  RunEmulatedTime(st, kMixedLoopHighSpeed, true, path);
}
ORVANE_BOTH_PATHS(BM_RunLowSpeed);
ORVANE_BOTH_PATHS(BM_RunHighSpeed);
ORVANE_BOTH_PATHS(BM_RunLowSpeedLogged);
ORVANE_BOTH_PATHS(BM_RunHighSpeedLogged);

// What the monitor's stop test costs the run loop: nothing measurable while
// no box is ticked (against a run without the monitor), little with all three.
void BM_RunLowSpeedNoMonitor(benchmark::State& st, Path path) {
  RunEmulatedTime(st, kMixedLoop, false, path, Monitor::kNone);
}
void BM_RunLowSpeedMonitorTicked(benchmark::State& st, Path path) {
  RunEmulatedTime(st, kMixedLoop, false, path, Monitor::kTicked);
}
ORVANE_BOTH_PATHS(BM_RunLowSpeedNoMonitor);
ORVANE_BOTH_PATHS(BM_RunLowSpeedMonitorTicked);

// The run loop with breakpoints that never fire: none (BM_RunLowSpeed and
// BM_RunHighSpeed), one of one condition on PC, one on SP, and 256 of 8
// conditions each.
void BM_RunLowSpeedOneBreakpoint(benchmark::State& st, Path path) {
  RunEmulatedTime(st, kMixedLoop, false, path, Monitor::kIdle, 1, 1);
}
void BM_RunHighSpeedOneBreakpoint(benchmark::State& st, Path path) {
  RunEmulatedTime(st, kMixedLoopHighSpeed, false, path, Monitor::kIdle, 1, 1);
}
void BM_RunLowSpeedOneStackBreakpoint(benchmark::State& st, Path path) {
  RunEmulatedTime(st, kMixedLoop, false, path, Monitor::kIdle, 0, 0, true);
}
void BM_RunHighSpeedOneStackBreakpoint(benchmark::State& st, Path path) {
  RunEmulatedTime(st, kMixedLoopHighSpeed, false, path, Monitor::kIdle, 0, 0, true);
}
void BM_RunLowSpeed256Breakpoints(benchmark::State& st, Path path) {
  RunEmulatedTime(st, kMixedLoop, false, path, Monitor::kIdle, kMaxBreakpoints, kMaxConditions);
}
void BM_RunHighSpeed256Breakpoints(benchmark::State& st, Path path) {
  RunEmulatedTime(st, kMixedLoopHighSpeed, false, path, Monitor::kIdle, kMaxBreakpoints,
                  kMaxConditions);
}
ORVANE_BOTH_PATHS(BM_RunLowSpeedOneBreakpoint);
ORVANE_BOTH_PATHS(BM_RunHighSpeedOneBreakpoint);
ORVANE_BOTH_PATHS(BM_RunLowSpeedOneStackBreakpoint);
ORVANE_BOTH_PATHS(BM_RunHighSpeedOneStackBreakpoint);
ORVANE_BOTH_PATHS(BM_RunLowSpeed256Breakpoints);
ORVANE_BOTH_PATHS(BM_RunHighSpeed256Breakpoints);

// The debugger's aids: one read and write watchpoint on an address the mixed
// loop never touches (every access looks its address up in the watch table
// anyway, so this should match BM_RunLowSpeed and BM_RunHighSpeed; a fetch
// watchpoint would also make the fast path decode every instruction through
// the bus), and the trace recording every instruction.
enum class Aid { kOneUntouchedWatchpoint, kTrace };

void RunWithAid(benchmark::State& st, const std::string& program, Path path, Aid aid) {
  Rig r(program, path);
  DebugAids& debug = r.b.machine->debug();
  if (aid == Aid::kOneUntouchedWatchpoint) {
    Watchpoint w;
    w.kinds = kAccessRead | kAccessWrite;
    w.start = w.end = 0xF700;  // the loop's data and stack lie far from here
    if (!debug.watchpoints().Add(w).empty()) st.SkipWithError("watchpoint refused");
  } else {
    debug.trace().SetActive(true);
  }
  RunSlices(st, *r.b.machine, r.run, 100);
  if (debug.watchpoints().hit()) st.SkipWithError("the untouched address was touched");
}

void BM_RunLowSpeedOneWatchpoint(benchmark::State& st, Path path) {
  RunWithAid(st, kMixedLoop, path, Aid::kOneUntouchedWatchpoint);
}
void BM_RunHighSpeedOneWatchpoint(benchmark::State& st, Path path) {
  RunWithAid(st, kMixedLoopHighSpeed, path, Aid::kOneUntouchedWatchpoint);
}
void BM_RunHighSpeedTraced(benchmark::State& st, Path path) {
  RunWithAid(st, kMixedLoopHighSpeed, path, Aid::kTrace);
}
ORVANE_BOTH_PATHS(BM_RunLowSpeedOneWatchpoint);
ORVANE_BOTH_PATHS(BM_RunHighSpeedOneWatchpoint);
ORVANE_BOTH_PATHS(BM_RunHighSpeedTraced);

// The eight-instruction loop, 40 clocks a pass: also counted in instructions
// per host second, the figure to hold against a bare interpreter.
void RunEightInstructionLoop(benchmark::State& st, bool log, Path path) {
  Rig r(kEightInstructionLoop, path, log);
  const uint32_t ticks_before = r.run.high_speed_ticks();
  const double host_seconds = RunSlices(st, *r.b.machine, r.run, 100);
  const double instructions = (r.run.high_speed_ticks() - ticks_before) / 5.0;
  st.counters["M_instructions_per_s"] = instructions / host_seconds / 1e6;
}
void BM_EightInstructionLoop(benchmark::State& st, Path path) {
  RunEightInstructionLoop(st, false, path);
}
void BM_EightInstructionLoopLogged(benchmark::State& st, Path path) {
  RunEightInstructionLoop(st, true, path);
}
ORVANE_BOTH_PATHS(BM_EightInstructionLoop);
ORVANE_BOTH_PATHS(BM_EightInstructionLoopLogged);

// The debugger's aids on the eight-instruction loop, against
// BM_EightInstructionLoop without them: 256 breakpoints of one condition on
// PC each (as "Break here" makes them) at addresses the loop never reaches,
// a fetch watchpoint (x:) on an address it never runs, and the trace written
// into a file (as orvane-cli --trace writes it).
enum class LoopAid { kPcBreakpoints, kFetchWatchpoint };

void RunEightInstructionLoopWith(benchmark::State& st, Path path, LoopAid aid) {
  Rig r(kEightInstructionLoop, path);
  if (aid == LoopAid::kPcBreakpoints) {
    BreakpointList& list = r.run.breakpoints();
    for (int i = 0; i < kMaxBreakpoints; ++i) {
      list.Add("pc " + std::to_string(i));
      BreakCondition at;  // PC = 2000 + 4i
      at.low = at.high = static_cast<uint32_t>(0x2000 + 4 * i);
      list.AddCondition(i, at);
    }
  } else {
    Watchpoint w;
    w.kinds = kAccessFetch;
    w.start = w.end = 0x3000;
    if (!r.b.machine->debug().watchpoints().Add(w).empty()) st.SkipWithError("watchpoint refused");
  }
  const uint32_t ticks_before = r.run.high_speed_ticks();
  const double host_seconds = RunSlices(st, *r.b.machine, r.run, 100);
  const double instructions = (r.run.high_speed_ticks() - ticks_before) / 5.0;
  st.counters["M_instructions_per_s"] = instructions / host_seconds / 1e6;
  if (r.run.breakpoints().stops() != 0 || r.b.machine->debug().watchpoints().hit()) {
    st.SkipWithError("an aid that never fires fired");
  }
}
void BM_EightInstructionLoopPcBreakpoints(benchmark::State& st, Path path) {
  RunEightInstructionLoopWith(st, path, LoopAid::kPcBreakpoints);
}
void BM_EightInstructionLoopFetchWatchpoint(benchmark::State& st, Path path) {
  RunEightInstructionLoopWith(st, path, LoopAid::kFetchWatchpoint);
}
ORVANE_BOTH_PATHS(BM_EightInstructionLoopPcBreakpoints);
ORVANE_BOTH_PATHS(BM_EightInstructionLoopFetchWatchpoint);

// Every instruction traced into a temporary file; each iteration writes
// 10 ms of the loop (some 20,000 lines) into a fresh one, the opening and
// closing not counted.
void BM_EightInstructionLoopTracedToFile(benchmark::State& st, Path path) {
  Rig r(kEightInstructionLoop, path);
  Machine& m = *r.b.machine;
  Labels labels;
  TraceLog& trace = m.debug().trace();
  trace.SetActive(true);
  double emulated_ms = 0, host_seconds = 0;
  uint64_t lines = 0;
  for (auto _ : st) {
    std::FILE* file = std::tmpfile();
    if (file == nullptr) {
      st.SkipWithError("no temporary file");
      break;
    }
    TraceFile sink(file, m.bus(), m.instruction_table(), labels);
    trace.SetSink(&sink);
    const uint64_t recorded = trace.recorded();
    const double host_start = ThreadCpuSeconds();
    const double start = m.state().time_ms;
    r.run.SetTimeLimit(start + 10);
    r.run.RunUntil(RunMode::kUntil, kNoStopAddress);
    const bool written = sink.Close();
    host_seconds += ThreadCpuSeconds() - host_start;
    emulated_ms += m.state().time_ms - start;
    lines += trace.recorded() - recorded;
    trace.SetSink(nullptr);
    if (!written) st.SkipWithError("the trace file could not be written");
  }
  const double ratio = host_seconds > 0 ? emulated_ms / 1000.0 / host_seconds : 0;
  st.counters["x_real_time"] = ratio;
  st.counters["M_lines_per_s"] = host_seconds > 0 ? lines / host_seconds / 1e6 : 0;
  char label[32];
  std::snprintf(label, sizeof label, "%.0f x real time", ratio);
  st.SetLabel(label);
}
ORVANE_BOTH_PATHS(BM_EightInstructionLoopTracedToFile);

// The demo firmware asleep in HALT between its 2 Hz wake-ups: an hour of
// watch time per iteration.
void BM_DemoIdleHour(benchmark::State& st, Path path) {
  std::unique_ptr<BenchMachine> b = BenchMachine::DemoFirmware();
  HeadlessRunHost host;
  RunControl run(*b->machine, host, b->messages);
  run.SetRealTime(false);
  run.SetClockByClock(path);
  RunSlices(st, *b->machine, run, 3600.0 * 1000);
}
BENCHMARK_CAPTURE(BM_DemoIdleHour, clock_by_clock, kClockByClock)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);
BENCHMARK_CAPTURE(BM_DemoIdleHour, fast, kFast)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The demo firmware with its chronograph running (MODE, then START/SPLIT),
// which keeps the CPU at work on every stopwatch tick: an hour of watch time
// per iteration.
void BM_DemoChronographHour(benchmark::State& st, Path path) {
  std::unique_ptr<BenchMachine> b = BenchMachine::DemoFirmware();
  HeadlessRunHost host;
  RunControl run(*b->machine, host, b->messages);
  run.SetRealTime(false);
  run.SetClockByClock(path);
  Machine& m = *b->machine;
  auto run_ms = [&](double ms) {
    run.SetTimeLimit(m.state().time_ms + ms);
    run.RunUntil(RunMode::kUntil, kNoStopAddress);
  };
  auto click = [&](WatchButton button) {
    PressButton(m.ports(), button);
    run_ms(100);
    ReleaseButton(m.ports(), button);
    run_ms(300);
  };
  run_ms(300);
  click(kButtonMode);
  click(kButtonStart);
  if ((m.state().sfr[0x42] & 0x01) == 0) st.SkipWithError("the chronograph did not start");
  RunSlices(st, m, run, 3600.0 * 1000);
}
BENCHMARK_CAPTURE(BM_DemoChronographHour, clock_by_clock, kClockByClock)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);
BENCHMARK_CAPTURE(BM_DemoChronographHour, fast, kFast)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// orvane-cli started on the demo firmware to run nothing (--run-ms 0), the
// whole process from the start to its exit, in wall time.
void BM_CliStartUp(benchmark::State& st) {
  char* const argv[] = {const_cast<char*>(ORVANE_CLI), const_cast<char*>(ORVANE_DEMO_FIRMWARE),
                        const_cast<char*>("--run-ms"), const_cast<char*>("0"), nullptr};
  for (auto _ : st) {
    pid_t pid = 0;
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    const int spawned = posix_spawn(&pid, ORVANE_CLI, &quiet, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&quiet);
    int status = 0;
    if (spawned != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
      st.SkipWithError("orvane-cli did not run");
      break;
    }
  }
}
BENCHMARK(BM_CliStartUp)->Unit(benchmark::kMillisecond)->UseRealTime();

double ProcessCpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// A watch asleep in HALT between 1 Hz interrupts, paced to real time: what
// share of one host core does it take?
void BM_RealTimeHaltCost(benchmark::State& st, Path path) {
  BenchMachine b(kHaltBetweenSeconds);
  HeadlessRunHost host;
  RunControl run(*b.machine, host, b.messages);
  run.SetRealTime(true);
  run.SetClockByClock(path);
  double cpu = 0, wall = 0;
  for (auto _ : st) {
    auto w0 = std::chrono::steady_clock::now();
    double c0 = ProcessCpuSeconds();
    run.SetTimeLimit(b.machine->state().time_ms + 2000);
    run.RunUntil(RunMode::kUntil, kNoStopAddress);
    cpu += ProcessCpuSeconds() - c0;
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - w0).count();
  }
  st.counters["core_percent"] = 100.0 * cpu / wall;
}
BENCHMARK_CAPTURE(BM_RealTimeHaltCost, clock_by_clock, kClockByClock)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_RealTimeHaltCost, fast, kFast)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

}  // namespace
}  // namespace orvane::bench
