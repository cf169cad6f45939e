// Emulated seconds per host second through the run loop, with every device,
// Real Time off; and the host's cost of running a sleeping watch in real time.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>

#include "bench/bench_programs.h"
#include "machine/run_control.h"
#include "machine/run_host.h"
#include "wristapp/wristapp_monitor.h"

namespace orvane::bench {
namespace {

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

void RunEmulatedTime(benchmark::State& st, const std::string& program, bool log,
                     Monitor monitor = Monitor::kIdle, int breakpoints = 0, int conditions = 0) {
  BenchMachine b(program);
  HeadlessRunHost host;
  RunControl run(*b.machine, host, b.messages);
  std::optional<CurrentWristappMonitor> wristapp;
  if (monitor != Monitor::kNone) wristapp.emplace(*b.machine, run);
  if (monitor == Monitor::kTicked) {
    // The ACB table where the watch has it, in RAM.
    b.machine->bus().rom()[0x34] = 0x33;
    b.machine->bus().rom()[0x35] = 0xF1;
    wristapp->SetStateStop(true);
    wristapp->SetEventStop(true);
    wristapp->SetBackgroundStop(true);
  }
  run.SetRealTime(false);
  run.SetLogActive(log);
  AddBreakpoints(run.breakpoints(), breakpoints, conditions);
  const double slice_ms = 100;
  double emulated_ms = 0;
  double host_seconds = 0;
  for (auto _ : st) {
    const auto host_start = std::chrono::steady_clock::now();
    double start = b.machine->state().time_ms;
    run.SetTimeLimit(start + slice_ms);
    run.RunUntil(RunMode::kUntil, kNoStopAddress);
    emulated_ms += b.machine->state().time_ms - start;
    host_seconds +=
        std::chrono::duration<double>(std::chrono::steady_clock::now() - host_start).count();
  }
  // Emulated seconds per host second, as a plain ratio: a counter for the
  // JSON and CSV reports, and the same figure unabbreviated as the label,
  // since the console writes counters of 1000 and more as "3.2k".
  const double ratio = host_seconds > 0 ? emulated_ms / 1000.0 / host_seconds : 0;
  st.counters["x_real_time"] = ratio;
  char label[32];
  std::snprintf(label, sizeof label, "%.0f x real time", ratio);
  st.SetLabel(label);
}

void BM_RunLowSpeed(benchmark::State& st) { RunEmulatedTime(st, kMixedLoop, false); }
void BM_RunHighSpeed(benchmark::State& st) { RunEmulatedTime(st, kMixedLoopHighSpeed, false); }
void BM_RunLowSpeedLogged(benchmark::State& st) { RunEmulatedTime(st, kMixedLoop, true); }
void BM_RunHighSpeedLogged(benchmark::State& st) { RunEmulatedTime(st, kMixedLoopHighSpeed, true); }
BENCHMARK(BM_RunLowSpeed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RunHighSpeed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RunLowSpeedLogged)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RunHighSpeedLogged)->Unit(benchmark::kMillisecond);

// What the monitor's stop test costs the run loop: nothing measurable while
// no box is ticked (against a run without the monitor), little with all three.
void BM_RunLowSpeedNoMonitor(benchmark::State& st) {
  RunEmulatedTime(st, kMixedLoop, false, Monitor::kNone);
}
void BM_RunLowSpeedMonitorTicked(benchmark::State& st) {
  RunEmulatedTime(st, kMixedLoop, false, Monitor::kTicked);
}
BENCHMARK(BM_RunLowSpeedNoMonitor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RunLowSpeedMonitorTicked)->Unit(benchmark::kMillisecond);

// The run loop with breakpoints that never fire: none (the two above), one of
// one condition, and 256 of 8 conditions each.
void BM_RunLowSpeedOneBreakpoint(benchmark::State& st) {
  RunEmulatedTime(st, kMixedLoop, false, Monitor::kIdle, 1, 1);
}
void BM_RunHighSpeedOneBreakpoint(benchmark::State& st) {
  RunEmulatedTime(st, kMixedLoopHighSpeed, false, Monitor::kIdle, 1, 1);
}
void BM_RunLowSpeed256Breakpoints(benchmark::State& st) {
  RunEmulatedTime(st, kMixedLoop, false, Monitor::kIdle, kMaxBreakpoints, kMaxConditions);
}
void BM_RunHighSpeed256Breakpoints(benchmark::State& st) {
  RunEmulatedTime(st, kMixedLoopHighSpeed, false, Monitor::kIdle, kMaxBreakpoints, kMaxConditions);
}
BENCHMARK(BM_RunLowSpeedOneBreakpoint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RunHighSpeedOneBreakpoint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RunLowSpeed256Breakpoints)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RunHighSpeed256Breakpoints)->Unit(benchmark::kMillisecond);

double ProcessCpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// A watch asleep in HALT between 1 Hz interrupts, paced to real time: what
// share of one host core does it take?
void BM_RealTimeHaltCost(benchmark::State& st) {
  BenchMachine b(kHaltBetweenSeconds);
  HeadlessRunHost host;
  RunControl run(*b.machine, host, b.messages);
  run.SetRealTime(true);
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
BENCHMARK(BM_RealTimeHaltCost)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace
}  // namespace orvane::bench
