// Emulated seconds per host second through the run loop, with every device,
// Real Time off; and the host's cost of running a sleeping watch in real time.
// Each run-loop figure is measured on both paths: the clock-by-clock loop (the
// reference, the run loop as it was before the fast path) and the fast path.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <time.h>

#include <chrono>
#include <cstdio>
#include <memory>

#include "bench/bench_programs.h"
#include "machine/run_control.h"
#include "machine/run_host.h"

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

void RunEmulatedTime(benchmark::State& st, const std::string& program, bool log, Path path) {
  BenchMachine b(program);
  HeadlessRunHost host;
  RunControl run(*b.machine, host, b.messages);
  run.SetRealTime(false);
  run.SetLogActive(log);
  run.SetClockByClock(path);
  RunSlices(st, *b.machine, run, 100);
}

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
BENCHMARK_CAPTURE(BM_RunLowSpeed, clock_by_clock, kClockByClock)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RunLowSpeed, fast, kFast)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RunHighSpeed, clock_by_clock, kClockByClock)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RunHighSpeed, fast, kFast)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RunLowSpeedLogged, clock_by_clock, kClockByClock)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RunLowSpeedLogged, fast, kFast)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RunHighSpeedLogged, clock_by_clock, kClockByClock)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RunHighSpeedLogged, fast, kFast)->Unit(benchmark::kMillisecond);

// The eight-instruction loop, 40 clocks a pass: also counted in instructions
// per host second, the figure to hold against a bare interpreter.
void RunEightInstructionLoop(benchmark::State& st, bool log, Path path) {
  BenchMachine b(kEightInstructionLoop);
  HeadlessRunHost host;
  RunControl run(*b.machine, host, b.messages);
  run.SetRealTime(false);
  run.SetLogActive(log);
  run.SetClockByClock(path);
  const uint32_t ticks_before = run.high_speed_ticks();
  const double host_seconds = RunSlices(st, *b.machine, run, 100);
  const double instructions = (run.high_speed_ticks() - ticks_before) / 5.0;
  st.counters["M_instructions_per_s"] = instructions / host_seconds / 1e6;
}
void BM_EightInstructionLoop(benchmark::State& st, Path path) {
  RunEightInstructionLoop(st, false, path);
}
void BM_EightInstructionLoopLogged(benchmark::State& st, Path path) {
  RunEightInstructionLoop(st, true, path);
}
BENCHMARK_CAPTURE(BM_EightInstructionLoop, clock_by_clock, kClockByClock)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_EightInstructionLoop, fast, kFast)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_EightInstructionLoopLogged, clock_by_clock, kClockByClock)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_EightInstructionLoopLogged, fast, kFast)->Unit(benchmark::kMillisecond);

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
