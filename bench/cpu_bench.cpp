// CPU clocks per second for the CPU alone, and scheduler ticks per second.
#include <benchmark/benchmark.h>

#include "bench/bench_programs.h"

namespace orvane::bench {
namespace {

// Ticks the CPU directly, bypassing SchedulerTick. Batches of 1000 keep the benchmark loop's own
// overhead small beside the work.
void BM_CpuClocks(benchmark::State& st) {
  BenchMachine b(kMixedLoop);
  Cpu& cpu = b.machine->cpu();
  for (auto _ : st) {
    for (int i = 0; i < 1000; ++i) cpu.Tick(kClockCpu);
  }
  // kIsRate divides by the elapsed time: 500 iterations in half a second give 1,000,000 clocks/s.
  st.counters["clocks/s"] = benchmark::Counter(st.iterations() * 1000.0, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CpuClocks);

void SchedulerTicks(benchmark::State& st, const std::string& program) {
  BenchMachine b(program);
  Machine& m = *b.machine;
  // These ticks fall outside the timed loop, so the setup instructions don't count; the low-speed
  // program gets the same warm-up.
  for (int i = 0; i < 100; ++i) m.SchedulerTick();  // past the speed switch
  for (auto _ : st) {
    for (int i = 0; i < 1000; ++i) m.SchedulerTick();
  }
  st.counters["ticks/s"] = benchmark::Counter(st.iterations() * 1000.0, benchmark::Counter::kIsRate);
}

void BM_SchedulerTicksLowSpeed(benchmark::State& st) { SchedulerTicks(st, kMixedLoop); }
void BM_SchedulerTicksHighSpeed(benchmark::State& st) { SchedulerTicks(st, kMixedLoopHighSpeed); }
BENCHMARK(BM_SchedulerTicksLowSpeed);
BENCHMARK(BM_SchedulerTicksHighSpeed);

}  // namespace
}  // namespace orvane::bench
