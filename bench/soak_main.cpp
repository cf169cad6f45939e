// orvane_soak: a day of watch time on the demo firmware. Buttons are pressed
// at random moments drawn from a fixed seed and the time is set to a random
// one every emulated hour. After each hour the soak checks that the face
// shows the time kept in RAM (and that the watch kept it for the whole hour),
// that the state block saves and loads back to the same bytes, and that the
// process's memory has not grown. Two watches live the same day, one run by
// the clock-by-clock loop (the one checked) and one by the fast path, and
// their state blocks are compared every emulated minute. Prints one line per
// hour and a summary; exit status 1 when a check failed.
//
//   build/bench/orvane_soak [--hours N] [--seed N] [ROM]
#include <malloc.h>
#include <unistd.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/watch_time.h"
#include "devices/display/buttons.h"
#include "devices/display/face_numerals.h"
#include "machine/machine.h"
#include "machine/run_control.h"
#include "machine/run_host.h"
#include "platform/messages.h"

namespace orvane::soak {
namespace {

constexpr double kMinuteMs = 60'000;
constexpr double kHourMs = 60 * kMinuteMs;
constexpr uint64_t kDefaultSeed = 20240518;
// Heap the process may gain after its first hour: libc's own bookkeeping,
// nothing that grows with the hours. The first hour sets the reference (the
// buffers of a first run, a first press and a first save are made there).
constexpr size_t kHeapSlack = 4 * 1024;

constexpr int kTodSeconds = 0xF015;
constexpr int kTodMinutes = 0xF016;
constexpr int kTodHours = 0xF017;
constexpr int kCurrentMode = 0xF100;
constexpr int kTimeOfDayMode = 0;

// splitmix64: the same numbers from the same seed on every host.
class Random {
 public:
  explicit Random(uint64_t seed) : state_(seed) {}
  uint64_t Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  int Below(int n) { return static_cast<int>(Next() % static_cast<uint64_t>(n)); }

 private:
  uint64_t state_;
};

struct Memory {
  size_t heap;  // bytes in use by malloc
  size_t rss;   // resident bytes
};

Memory MemoryNow() {
  Memory m{mallinfo2().uordblks, 0};
  if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
    unsigned long size = 0, resident = 0;
    if (std::fscanf(f, "%lu %lu", &size, &resident) == 2) {
      m.rss = resident * static_cast<size_t>(sysconf(_SC_PAGESIZE));
    }
    std::fclose(f);
  }
  return m;
}

// One emulated watch with its run loop, Real Time off.
class Watch {
 public:
  Watch(const std::string& rom, const std::string& dir, bool clock_by_clock) {
    HostFiles files;
    files.program_dir = dir;
    machine_ = std::make_unique<Machine>(messages_, files);
    run_ = std::make_unique<RunControl>(*machine_, host_, messages_);
    machine_->ValidateInstructionTable();
    machine_->rom_images().LoadRomFile(rom);
    machine_->ResetMachine();
    run_->SetRealTime(false);
    run_->SetClockByClock(clock_by_clock);
  }

  Machine& machine() { return *machine_; }
  StateBlock& state() { return machine_->state(); }
  RunControl& run() { return *run_; }
  RecordingMessages& messages() { return messages_; }
  double now() const { return machine_->state().time_ms; }

  void RunTo(double time_ms) {
    run_->SetTimeLimit(time_ms);
    run_->RunUntil(RunMode::kUntil, kNoStopAddress);
  }
  // Clock steps until the watch sleeps again: the face then shows what the
  // handler drew, never a moment inside it.
  bool RunUntilAsleep() {
    for (int i = 0; i < 10'000'000; ++i) {
      const CpuState& c = state().cpu;
      if (c.halted == 1 && c.clocks_done == c.clocks_needed) return true;
      run_->ClockStep();
    }
    return false;
  }
  uint8_t Ram(int address) const { return machine_->state().ram[address - 0xF000]; }

 private:
  RecordingMessages messages_;
  HeadlessRunHost host_;
  std::unique_ptr<Machine> machine_;
  std::unique_ptr<RunControl> run_;
};

std::string TimeText(int seconds_of_day) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", seconds_of_day / 3600,
                seconds_of_day / 60 % 60, seconds_of_day % 60);
  return text;
}

int FromBcd(uint8_t v) { return (v >> 4) * 10 + (v & 0x0F); }

class Soak {
 public:
  Soak(int hours, uint64_t seed, const std::string& rom, const std::string& dir)
      : hours_(hours),
        random_(seed),
        watch_(rom, dir, true),
        fast_(rom, dir, false),
        state_file_(dir + "soak.sta"),
        mirror_(rom, dir, true) {}

  int Run() {
    if (!watch_.messages().errors.empty() || !watch_.messages().infos.empty()) {
      std::printf("the ROM could not be loaded\n");
      return 1;
    }
    // The watch's first second, then the time set, as a user would.
    RunTo(1000);
    SetRandomTime();
    start_memory_ = MemoryNow();
    std::printf("start: heap %zu bytes, rss %zu KB\n", start_memory_.heap,
                start_memory_.rss / 1024);
    ScheduleNextPress(watch_.now());
    next_minute_ = kMinuteMs;
    for (int hour = 1; hour <= hours_; ++hour) {
      const double end = hour * kHourMs;
      RunWithPresses(end);
      if (held_) {
        // The press in progress ends first, so the check sees the watch at rest.
        RunWithPresses(release_at_ + 1);
      }
      if (!HourlyCheck(hour)) failed_ = true;
      SetRandomTime();
    }
    const Memory end_memory = MemoryNow();
    std::printf(
        "%s: %d hours of watch time, %d random presses (%d more to bring the time face), "
        "%d times set; the fast path compared with the clock-by-clock loop %d times, %d "
        "differences; heap %zu bytes at start and %zu at the end, rss %zu KB and %zu KB\n",
        failed_ ? "FAILED" : "passed", hours_, presses_, mode_presses_, hours_ + 1, comparisons_,
        differences_, start_memory_.heap, end_memory.heap, start_memory_.rss / 1024,
        end_memory.rss / 1024);
    return failed_ ? 1 : 0;
  }

 private:
  // Both watches are given everything alike.
  template <typename Action>
  void Both(Action action) {
    action(watch_);
    action(fast_);
  }
  void RunTo(double time_ms) {
    Both([time_ms](Watch& w) { w.RunTo(time_ms); });
  }

  // The two paths' blocks, byte for byte. After a difference the fast watch
  // takes the reference's block, so each later difference is a new one.
  void ComparePaths(const char* when) {
    ++comparisons_;
    const uint8_t* a = StateBytes(watch_.state());
    const uint8_t* b = StateBytes(fast_.state());
    int first = -1, count = 0;
    for (int i = 0; i < kStateBlockSize; ++i) {
      if (a[i] == b[i]) continue;
      if (first < 0) first = i;
      ++count;
    }
    if (count == 0) return;
    ++differences_;
    failed_ = true;
    std::printf(
        "%s at %.3f ms: the fast path's block differs in %d bytes, the first at offset "
        "0x%04X (clock by clock %02X, fast %02X)\n",
        when, watch_.now(), count, first, a[first], b[first]);
    fast_.machine().ReplaceState(watch_.state());
  }

  void ScheduleNextPress(double after) {
    // Every 5 s to 2 min, held from 40 ms to about 1.5 s.
    press_at_ = after + 5000 + random_.Below(115'000);
    button_ = static_cast<WatchButton>(random_.Below(kWatchButtonCount));
    release_at_ = press_at_ + 40 + random_.Below(1500);
  }

  // Runs to the time, pressing and releasing the scheduled buttons on the
  // way and comparing the paths at every minute.
  void RunWithPresses(double until) {
    for (;;) {
      const double press = held_ ? release_at_ : press_at_;
      const bool minute = next_minute_ <= press;
      const double next = minute ? next_minute_ : press;
      if (next >= until) break;
      RunTo(next);
      if (minute) {
        ComparePaths("minute");
        next_minute_ += kMinuteMs;
      } else if (held_) {
        Both([this](Watch& w) { ReleaseButton(w.machine().ports(), button_); });
        held_ = false;
        ScheduleNextPress(watch_.now());
      } else {
        Both([this](Watch& w) { PressButton(w.machine().ports(), button_); });
        held_ = true;
        ++presses_;
      }
    }
    RunTo(until);
    if (next_minute_ <= until) {
      ComparePaths("minute");
      next_minute_ += kMinuteMs;
    }
    ReportErrors();
  }

  void ReportErrors() {
    Both([this](Watch& w) {
      for (const std::string& e : w.messages().errors) {
        std::printf("emulation error: %s\n", e.c_str());
        failed_ = true;
      }
      w.messages().errors.clear();
    });
  }

  void SetRandomTime() {
    set_seconds_ = random_.Below(86400);
    set_at_ms_ = watch_.now();
    Both([this](Watch& w) {
      SetWatchTime(w.state(), set_seconds_ / 3600, set_seconds_ / 60 % 60, set_seconds_ % 60);
    });
  }

  bool HourlyCheck(int hour) {
    bool ok = true;
    // The time of day's face: MODE until it shows.
    for (int i = 0; i < 4 && watch_.Ram(kCurrentMode) != kTimeOfDayMode; ++i) {
      Both([](Watch& w) { PressButton(w.machine().ports(), kButtonMode); });
      RunTo(watch_.now() + 100);
      Both([](Watch& w) { ReleaseButton(w.machine().ports(), kButtonMode); });
      RunTo(watch_.now() + 300);
      ++mode_presses_;
    }
    bool asleep = true;
    Both([&asleep](Watch& w) { asleep = w.RunUntilAsleep() && asleep; });
    if (!asleep) {
      std::printf("hour %d: the watch never went back to sleep\n", hour);
      ok = false;
    }
    ReportErrors();
    ComparePaths("hourly check");

    const int ram_seconds = FromBcd(watch_.Ram(kTodHours)) * 3600 +
                            FromBcd(watch_.Ram(kTodMinutes)) * 60 +
                            FromBcd(watch_.Ram(kTodSeconds));
    const std::string ram = TimeText(ram_seconds);
    const std::string face = FaceNumerals(watch_.state());
    std::string shown = face.substr(0, 2) + ":" + face.substr(2, 2) + ":" + face.substr(4, 2);
    if (shown != ram) {
      std::printf("hour %d: the face shows %s, RAM holds %s\n", hour, shown.c_str(), ram.c_str());
      ok = false;
    }
    // Kept: the time set an hour ago plus the time since, to the second in
    // progress (the set time is picked up within half a second).
    const int elapsed = static_cast<int>((watch_.now() - set_at_ms_) / 1000);
    const int drift =
        ((ram_seconds - set_seconds_ - elapsed) % 86400 + 86400 + 43200) % 86400 - 43200;
    if (drift < -1 || drift > 1) {
      std::printf("hour %d: %s set %d s ago, RAM holds %s (%+d s)\n", hour,
                  TimeText(set_seconds_).c_str(), elapsed, ram.c_str(), drift);
      ok = false;
    }

    // The block saved and loaded back, into another machine and this one.
    const StateBlock before = watch_.state();
    bool round_trip = watch_.machine().SaveState(state_file_) &&
                      mirror_.machine().LoadState(state_file_) &&
                      std::memcmp(&before, &mirror_.state(), sizeof before) == 0 &&
                      watch_.machine().LoadState(state_file_) &&
                      std::memcmp(&before, &watch_.state(), sizeof before) == 0;
    if (!round_trip) {
      std::printf("hour %d: the state block did not save and load back the same\n", hour);
      ok = false;
    }

    const Memory now = MemoryNow();
    if (hour == 1) first_hour_memory_ = now;
    if (now.heap > first_hour_memory_.heap + kHeapSlack) {
      std::printf("hour %d: the heap grew from %zu to %zu bytes since the first hour\n", hour,
                  first_hour_memory_.heap, now.heap);
      ok = false;
    }
    std::printf(
        "hour %2d: face %s RAM %s, kept %+d s, state %s, paths %s, presses %4d, heap %zu bytes, "
        "rss %zu KB%s\n",
        hour, shown.c_str(), ram.c_str(), drift, round_trip ? "saved and loaded back" : "LOST",
        differences_ == 0 ? "alike" : "DIFFER", presses_, now.heap, now.rss / 1024,
        ok ? "" : "  FAILED");
    std::fflush(stdout);
    return ok;
  }

  int hours_;
  Random random_;
  Watch watch_;  // clock by clock: the reference, and the one checked
  Watch fast_;   // the fast path
  std::string state_file_;
  Watch mirror_;
  Memory start_memory_{};
  Memory first_hour_memory_{};
  double press_at_ = 0, release_at_ = 0;
  double next_minute_ = 0;
  WatchButton button_ = kButtonMode;
  bool held_ = false;
  int presses_ = 0;
  int mode_presses_ = 0;
  int set_seconds_ = 0;
  double set_at_ms_ = 0;
  int comparisons_ = 0;
  int differences_ = 0;
  bool failed_ = false;
};

int Usage() {
  std::fprintf(stderr, "usage: orvane_soak [--hours N] [--seed N] [ROM]\n");
  return 2;
}

}  // namespace
}  // namespace orvane::soak

int main(int argc, char** argv) {
  using namespace orvane::soak;
  int hours = 24;
  uint64_t seed = kDefaultSeed;
  std::string rom = ORVANE_DEMO_FIRMWARE;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    char* end = nullptr;
    if (arg == "--hours" && i + 1 < argc) {
      const long v = std::strtol(argv[++i], &end, 10);
      if (*end != '\0' || v < 1 || v > 24 * 365) return Usage();
      hours = static_cast<int>(v);
    } else if (arg == "--seed" && i + 1 < argc) {
      seed = std::strtoull(argv[++i], &end, 10);
      if (*end != '\0') return Usage();
    } else if (!arg.empty() && arg[0] != '-') {
      rom = arg;
    } else {
      return Usage();
    }
  }
  char dir_template[] = "/tmp/orvane-soak-XXXXXX";
  const char* dir = mkdtemp(dir_template);
  if (!dir) return Usage();
  std::printf("orvane_soak: %d hours of watch time from %s, seed %" PRIu64 "\n", hours, rom.c_str(),
              seed);
  Soak soak(hours, seed, rom, std::string(dir) + "/");
  const int status = soak.Run();
  std::remove((std::string(dir) + "/soak.sta").c_str());
  rmdir(dir);
  return status;
}
