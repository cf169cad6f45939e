// The run loop with the debugger's aids: one watchpoint on an address the
// program never touches (its cost is the table look-up every access makes
// anyway, so it should match BM_RunLowSpeed and BM_RunHighSpeed, which run
// with none in use), and with the trace recording every instruction.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

#include "bench/bench_programs.h"
#include "machine/run_control.h"
#include "machine/run_host.h"

namespace orvane::bench {
namespace {

enum class Aid { kOneUntouchedWatchpoint, kTrace };

void RunWithAid(benchmark::State& st, const std::string& program, Aid aid) {
  BenchMachine b(program);
  HeadlessRunHost host;
  RunControl run(*b.machine, host, b.messages);
  run.SetRealTime(false);
  DebugAids& debug = b.machine->debug();
  if (aid == Aid::kOneUntouchedWatchpoint) {
    Watchpoint w;
    w.kinds = kAccessRead | kAccessWrite | kAccessFetch;
    w.start = w.end = 0xF700;  // the mixed loop's data and stack lie far from here
    if (!debug.watchpoints().Add(w).empty()) st.SkipWithError("watchpoint refused");
  } else {
    debug.trace().SetActive(true);
  }
  double emulated_ms = 0;
  double host_seconds = 0;
  for (auto _ : st) {
    const auto host_start = std::chrono::steady_clock::now();
    const double start = b.machine->state().time_ms;
    run.SetTimeLimit(start + 100);
    run.RunUntil(RunMode::kUntil, kNoStopAddress);
    emulated_ms += b.machine->state().time_ms - start;
    host_seconds +=
        std::chrono::duration<double>(std::chrono::steady_clock::now() - host_start).count();
  }
  if (debug.watchpoints().hit()) st.SkipWithError("the untouched address was touched");
  const double ratio = host_seconds > 0 ? emulated_ms / 1000.0 / host_seconds : 0;
  st.counters["x_real_time"] = ratio;
  char label[32];
  std::snprintf(label, sizeof label, "%.0f x real time", ratio);
  st.SetLabel(label);
}

void BM_RunLowSpeedOneWatchpoint(benchmark::State& st) {
  RunWithAid(st, kMixedLoop, Aid::kOneUntouchedWatchpoint);
}
void BM_RunHighSpeedOneWatchpoint(benchmark::State& st) {
  RunWithAid(st, kMixedLoopHighSpeed, Aid::kOneUntouchedWatchpoint);
}
void BM_RunHighSpeedTraced(benchmark::State& st) {
  RunWithAid(st, kMixedLoopHighSpeed, Aid::kTrace);
}
BENCHMARK(BM_RunLowSpeedOneWatchpoint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RunHighSpeedOneWatchpoint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RunHighSpeedTraced)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orvane::bench
