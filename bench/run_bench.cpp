// Emulated seconds per host second through the run loop, with every device,
// Real Time off; and the host's cost of running a sleeping watch in real time.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <memory>

#include "bench/bench_programs.h"
#include "machine/run_control.h"
#include "machine/run_host.h"

namespace orvane::bench {
namespace {

void RunEmulatedTime(benchmark::State& st, const std::string& program, bool log) {
  BenchMachine b(program);
  HeadlessRunHost host;
  RunControl run(*b.machine, host, b.messages);
  run.SetRealTime(false);
  run.SetLogActive(log);
  const double slice_ms = 100;
  double emulated = 0;
  for (auto _ : st) {
    double start = b.machine->state().time_ms;
    run.SetTimeLimit(start + slice_ms);
    run.RunUntil(RunMode::kUntil, kNoStopAddress);
    emulated += b.machine->state().time_ms - start;
  }
  // Emulated milliseconds per host second, divided by 1000: times real time.
  st.counters["x_real_time"] = benchmark::Counter(emulated / 1000.0, benchmark::Counter::kIsRate);
}

void BM_RunLowSpeed(benchmark::State& st) { RunEmulatedTime(st, kMixedLoop, false); }
void BM_RunHighSpeed(benchmark::State& st) { RunEmulatedTime(st, kMixedLoopHighSpeed, false); }
void BM_RunLowSpeedLogged(benchmark::State& st) { RunEmulatedTime(st, kMixedLoop, true); }
void BM_RunHighSpeedLogged(benchmark::State& st) { RunEmulatedTime(st, kMixedLoopHighSpeed, true); }
BENCHMARK(BM_RunLowSpeed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RunHighSpeed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RunLowSpeedLogged)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RunHighSpeedLogged)->Unit(benchmark::kMillisecond);

// The eight-instruction loop, 40 clocks a pass: also counted in instructions
// per host second, the figure to hold against a bare interpreter.
void RunEightInstructionLoop(benchmark::State& st, bool log) {
  BenchMachine b(kEightInstructionLoop);
  HeadlessRunHost host;
  RunControl run(*b.machine, host, b.messages);
  run.SetRealTime(false);
  run.SetLogActive(log);
  const double slice_ms = 100;
  double emulated = 0;
  uint32_t ticks_before = run.high_speed_ticks();
  for (auto _ : st) {
    double start = b.machine->state().time_ms;
    run.SetTimeLimit(start + slice_ms);
    run.RunUntil(RunMode::kUntil, kNoStopAddress);
    emulated += b.machine->state().time_ms - start;
  }
  double instructions = (run.high_speed_ticks() - ticks_before) / 5.0;
  st.counters["x_real_time"] = benchmark::Counter(emulated / 1000.0, benchmark::Counter::kIsRate);
  st.counters["instructions/s"] = benchmark::Counter(instructions, benchmark::Counter::kIsRate);
}
void BM_EightInstructionLoop(benchmark::State& st) { RunEightInstructionLoop(st, false); }
void BM_EightInstructionLoopLogged(benchmark::State& st) { RunEightInstructionLoop(st, true); }
BENCHMARK(BM_EightInstructionLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EightInstructionLoopLogged)->Unit(benchmark::kMillisecond);

// The demo firmware asleep in HALT between its 2 Hz wake-ups: an hour of
// watch time per iteration.
void BM_DemoIdleHour(benchmark::State& st) {
  std::unique_ptr<BenchMachine> b = BenchMachine::DemoFirmware();
  HeadlessRunHost host;
  RunControl run(*b->machine, host, b->messages);
  run.SetRealTime(false);
  const double hour_ms = 3600.0 * 1000;
  double emulated = 0;
  for (auto _ : st) {
    double start = b->machine->state().time_ms;
    run.SetTimeLimit(start + hour_ms);
    run.RunUntil(RunMode::kUntil, kNoStopAddress);
    emulated += b->machine->state().time_ms - start;
  }
  st.counters["x_real_time"] = benchmark::Counter(emulated / 1000.0, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DemoIdleHour)->Unit(benchmark::kMillisecond)->MinTime(2.0);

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
