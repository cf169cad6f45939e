// What recording costs: emulated seconds per host second through the run
// loop on the fast path, Real Time off, with the sound and the face recorded
// (into /dev/null, so the figure is the recorders' own work, not the disk's),
// against the same run without them.
#include <benchmark/benchmark.h>
#include <time.h>

#include <cstdio>
#include <memory>

#include "bench/bench_programs.h"
#include "devices/display/buttons.h"
#include "machine/run_control.h"
#include "machine/run_host.h"
#include "platform/file_system.h"
#include "recording/face_recorder.h"
#include "recording/lcd_face_source.h"
#include "recording/sound_recorder.h"

namespace orvane::bench {
namespace {

double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

enum What { kNothing = 0, kSound = 1, kFace = 2, kBoth = 3 };

// One iteration: slice_ms of the demo firmware, in the time of day
// (changing twice a second) or the running chronograph (at every refresh
// point).
void BM_Recorded(benchmark::State& st, bool chronograph, What what, double slice_ms) {
  std::unique_ptr<BenchMachine> b = BenchMachine::DemoFirmware();
  Machine& machine = *b->machine;
  HeadlessRunHost host;
  RunControl run(machine, host, b->messages);
  run.SetRealTime(false);
  auto run_for = [&](double ms) {
    run.SetTimeLimit(machine.state().time_ms + ms);
    run.RunUntil(RunMode::kUntil, kNoStopAddress);
  };
  if (chronograph) {
    for (WatchButton button : {kButtonMode, kButtonStart}) {
      PressButton(machine.ports(), button);
      run_for(100);
      ReleaseButton(machine.ports(), button);
      run_for(200);
    }
  }
  LcdFaceSource face(machine.lcd());
  SoundRecorder sound(machine, run, HostDisk());
  FaceRecorder gif(machine, run, HostDisk(), face);
  if ((what & kSound) != 0 && !sound.Start("/dev/null").empty()) st.SkipWithError("no sound");
  if ((what & kFace) != 0 && !gif.Start("/dev/null").empty()) st.SkipWithError("no face");
  double emulated_ms = 0, host_seconds = 0;
  for (auto _ : st) {
    const double host_start = ThreadCpuSeconds();
    const double start = machine.state().time_ms;
    run_for(slice_ms);
    emulated_ms += machine.state().time_ms - start;
    host_seconds += ThreadCpuSeconds() - host_start;
  }
  const double ratio = host_seconds > 0 ? emulated_ms / 1000.0 / host_seconds : 0;
  st.counters["x_real_time"] = ratio;
  st.counters["frames"] = gif.frames();
  char label[32];
  std::snprintf(label, sizeof label, "%.0f x real time", ratio);
  st.SetLabel(label);
}

constexpr double kMinute = 60 * 1000.0;
BENCHMARK_CAPTURE(BM_Recorded, time_nothing, false, kNothing, 10 * kMinute)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Recorded, time_sound, false, kSound, 10 * kMinute)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Recorded, time_face, false, kFace, 10 * kMinute)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Recorded, chrono_nothing, true, kNothing, kMinute)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Recorded, chrono_face, true, kFace, kMinute)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Recorded, chrono_both, true, kBoth, kMinute)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orvane::bench
