// A long randomized run of the fast path against the clock-by-clock loop,
// for soaking the fast path far beyond what the suite can afford: random
// programs (device work between the instructions, code in RAM that rewrites
// itself), or the demo firmware, driven by a random script of everything a
// user or a script can do to a machine: runs of any length, time limits,
// steps, step over, runs to an address, step back with Log Active, buttons
// and port pins moved at arbitrary ticks and at the refreshes, odd states
// loaded (times near the limit, counters where no run leaves them, an
// instruction or an interrupt entry half done), breakpoints, the wristapp
// monitor and a stop check that reads the devices, cleared access flags,
// the ROM rewritten (between runs and inside them, as a reload of a changed
// ROM file does), resets, and the debugger's aids: watchpoints on the CPU
// space and the EEPROM (any kinds, value ranges), the trace, Step Out, the
// last writers cleared. After every command the pair compares the whole
// state block, the access flags, the buzzer's changes, the stop, the
// refreshes and what the aids hold.
//
//   two_paths_soak [--first SEED] [--seeds N] [--commands N] [--demo-every N] [--verbose 1]
//
// Not part of the test run by default beyond a short smoke run; each seed is
// a test of its own, so a failure names the seed that reproduces it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/watch_time.h"
#include "devices/ports/ports.h"
#include "machine/debug/breakpoints.h"
#include "machine/debug/watchpoints.h"
#include "tests/machine/path_pair.h"
#include "tests/machine/random_program.h"
#include "wristapp/wristapp_monitor.h"

namespace orvane {
namespace {

using testing::PathPair;
using Side = PathPair::Side;

struct SoakOptions {
  uint32_t first_seed = 1;
  int seeds = 20;
  int commands = 150;
  int demo_every = 7;  // every so many seeds the demo firmware instead of a random program
  bool verbose = false;
};

// A stop check that reads a byte the devices change between instructions
// (the clock timer's counter, a timer flag, a port) and says so, as the
// monitor does when its table lies in the SFRs: it stops on the rising edge
// of a bit of that byte.
struct DeviceByteCheck {
  const StateBlock* state = nullptr;
  int sfr = 0x41;
  uint8_t mask = 0x10;
  bool last = false;
  bool armed = true;
  bool every_tick = true;
  static bool Check(void* self) {
    DeviceByteCheck& c = *static_cast<DeviceByteCheck*>(self);
    const bool now = (c.state->sfr[c.sfr] & c.mask) != 0;
    const bool fire = now && !c.last;
    c.last = now;
    return fire;
  }
};

const int kInputLines[] = {kLineCrownSet,  kLineCrownHome, kLineLight, kLineMode,
                           kLineStop,      kLineStart,     kLineCrownCw, kLineCrownCcw,
                           0x540,          0x547,          kLineEepromData, 0x621,
                           0x622,          kLineUsbRequest, 0x630,     0x637};

class Soak {
 public:
  Soak(uint32_t seed, const SoakOptions& options) : seed_(seed), options_(options), random_(seed) {}

  void Run() {
    const bool demo = options_.demo_every > 0 && seed_ % options_.demo_every == 0;
    if (demo) {
      pair_.LoadRomFile(ORVANE_DEMO_FIRMWARE);
    } else {
      testing::RandomProgramOptions program;
      program.high_speed = random_() % 2 == 0;
      program.device_pieces = random_() % 4 != 0;
      program.ram_code = random_() % 3 != 0;
      program.tame = random_() % 2 == 0;
      pair_.Rom(testing::RandomProgram(seed_, pair_.reference().machine().instruction_table(),
                                       program));
    }
    SetUp(demo);
    for (int i = 0; i < options_.commands && pair_.same(); ++i) Command();
    Side& r = pair_.reference();
    std::printf("seed %u: %lld ticks (%u at high speed), %zu errors, %zu buzzer changes, %d event passes\n",
                seed_, static_cast<long long>(pair_.ticks()), r.run.high_speed_ticks(),
                r.t.messages().errors.size(), r.sound.size(), r.host.event_passes);
    if (!pair_.same()) {
      std::string script;
      const size_t from = log_.size() > 40 ? log_.size() - 40 : 0;
      for (size_t i = from; i < log_.size(); ++i) script += "\n  " + log_[i];
      ADD_FAILURE() << "seed " << seed_ << ", the last commands:" << script;
    }
  }

 private:
  int64_t Between(int64_t low, int64_t high) {
    return low + static_cast<int64_t>(random_() % static_cast<uint64_t>(high - low + 1));
  }
  bool OneIn(int n) { return random_() % n == 0; }
  // Kept for the failure's message; printed as it happens with --verbose 1.
  void Log(const std::string& command) {
    log_.push_back(command);
    if (options_.verbose) std::fprintf(stderr, "%s\n", command.c_str());
  }

  void SetUp(bool demo) {
    const bool log = OneIn(2);
    const bool real_time = OneIn(4);
    const bool sound_open = OneIn(5);
    const int checks = static_cast<int>(random_() % 4);  // none, breakpoints, monitor, device byte
    const bool fetch_watch = OneIn(6);
    Watchpoint fetches;
    fetches.kinds = kAccessFetch;
    fetches.start = static_cast<int32_t>(Between(0x100, 0x180));
    fetches.end = fetches.start + static_cast<int32_t>(Between(0, 3));
    fetches.value_filter = OneIn(2);
    fetches.low = static_cast<uint8_t>(random_());
    fetches.high = static_cast<uint8_t>(std::min<int>(0xFF, fetches.low + 8));
    const bool trace = OneIn(3);
    const uint32_t events_seed = random_();
    const int events_rate = static_cast<int>(Between(2, 12));
    BreakCondition condition;
    condition.size = OneIn(2) ? kByteRegister : kWordRegister;
    condition.register_index =
        static_cast<int>(random_() % ConditionRegisterCount(condition.size));
    condition.mask = condition.size == kByteRegister ? 0xFF : 0xFFFF;
    condition.mask &= static_cast<uint32_t>(random_()) | 0x3;
    condition.low = static_cast<uint32_t>(random_()) & condition.mask & 0xFF;
    condition.high = condition.low + static_cast<uint32_t>(Between(0, 4));
    DeviceByteCheck device_check;
    device_check.sfr = static_cast<int>(0x40 + random_() % 6);
    device_check.mask = static_cast<uint8_t>(1u << (random_() % 8));
    const int monitor_kind = static_cast<int>(random_() % 3);
    Log("set up: log " + std::to_string(log) + ", real time " + std::to_string(real_time) +
        ", sound " + std::to_string(sound_open) + ", checks " + std::to_string(checks) +
        ", fetch watchpoint " + std::to_string(fetch_watch) + ", trace " + std::to_string(trace) +
        (demo ? ", demo firmware" : ""));
    int index = 0;
    pair_.Both([&](Side& side) {
      const int me = index++;
      side.run.SetLogActive(log);
      side.run.SetRealTime(real_time);
      side.machine().buzzer().sound().open.store(sound_open);
      if (fetch_watch) side.machine().debug().watchpoints().Add(fetches);
      side.machine().debug().trace().SetActive(trace);
      if (checks == 1) {
        side.run.breakpoints().Add("soak");
        side.run.breakpoints().AddCondition(0, condition);
      } else if (checks == 2) {
        monitors_[me] = std::make_unique<CurrentWristappMonitor>(side.machine(), side.run);
        if (monitor_kind == 0) monitors_[me]->SetBackgroundStop(true);
        if (monitor_kind == 1) monitors_[me]->SetStateStop(true);
        if (monitor_kind == 2) monitors_[me]->SetEventStop(true);
      } else if (checks == 3) {
        device_checks_[me] = device_check;
        device_checks_[me].state = &side.state();
        side.run.SetWristappCheck(&DeviceByteCheck::Check, &device_checks_[me],
                                  &device_checks_[me].armed, &device_checks_[me].every_tick);
      }
      // At the refreshes, the same actions on both sides, drawn from the same
      // seed: both see their refreshes on the same ticks or the pair fails.
      side.at_events = [&side, random = std::mt19937(events_seed), events_rate]() mutable {
        if (random() % events_rate != 0) return;
        switch (random() % 11) {
          case 0: case 1: case 2: case 3:
            side.machine().ports().SetInputLine(kInputLines[random() % std::size(kInputLines)],
                                                static_cast<int>(random() % 2));
            break;
          case 4: side.state().ram[random() % kRamSize] = static_cast<uint8_t>(random()); break;
          case 5: side.machine().bus().ClearAccessFlags(); break;
          case 6: if (random() % 4 == 0) side.run.Pause(); break;
          case 7: if (random() % 8 == 0) side.machine().ResetMachine(); break;
          case 8: {
            // Never below zero, which no state of the program holds: a
            // reset from there would move the time forward past a limit
            // between two looks of the clock-by-clock loop at its limits.
            StateBlock earlier = side.state();
            earlier.time_ms = std::max(0.0, earlier.time_ms - static_cast<double>(random() % 100));
            side.machine().ReplaceState(earlier);
            break;
          }
          case 9: {
            // The ROM file changed and was read again, inside the run.
            if (random() % 4 != 0) break;
            const int at = static_cast<int>(0x100 + random() % 0x100);
            side.machine().bus().WritableRom()[at] = static_cast<uint8_t>(random());
            break;
          }
          default:
            SetWatchTime(side.state(), static_cast<int>(random() % 24),
                         static_cast<int>(random() % 60), static_cast<int>(random() % 60));
            break;
        }
      };
    });
  }

  // A run command bounded by a tick limit, so that no address that is never
  // reached can hang the soak.
  bool Bounded(const std::string& what, int64_t tick_limit, void (*command)(Side&, int),
               int argument) {
    Log(what + " (at most " + std::to_string(tick_limit) + " ticks)");
    return pair_.Each(what, [&](Side& side) {
      side.run.SetTickLimit(tick_limit);
      command(side, argument);
      side.run.ClearLimits();
    });
  }

  int64_t SomeTicks() {
    switch (random_() % 5) {
      case 0: return Between(1, 3);
      case 1: return Between(1, 200);
      case 2: return Between(1, 5000);
      case 3: return Between(1, 60000);
      default: return Between(1, 400000);
    }
  }

  int SomeAddress() {
    switch (random_() % 4) {
      case 0: return static_cast<int>(Between(0x1000, 0x1800));
      case 1: return static_cast<int>(Between(0xF400, 0xF4C0));
      case 2: return static_cast<int>(Between(0x100, 0x140));
      default: return static_cast<int>(random_() & 0xFFFF);
    }
  }

  void Command() {
    const int pick = static_cast<int>(random_() % 100);
    if (pick < 36) {
      const int64_t ticks = SomeTicks();
      Log(std::to_string(ticks) + " ticks");
      pair_.Ticks(ticks);
    } else if (pick < 42) {
      const double ms = OneIn(3) ? static_cast<double>(Between(1, 1000)) / 10000.0
                                 : static_cast<double>(Between(1, 400000)) / 1000.0;
      Log(std::to_string(ms) + " ms");
      pair_.Ms(ms);
    } else if (pick < 48) {
      Bounded("single step", 300000, [](Side& s, int) { s.run.SingleStep(); }, 0);
    } else if (pick < 52) {
      Bounded("step over", 300000, [](Side& s, int) { s.run.StepOver(); }, 0);
    } else if (pick < 56) {
      const int address = SomeAddress();
      Bounded("run to " + std::to_string(address), SomeTicks(),
              [](Side& s, int a) { s.run.RunToCursor(a); }, address);
    } else if (pick < 59) {
      Bounded("run", SomeTicks(), [](Side& s, int) { s.run.Run(); }, 0);
    } else if (pick < 63) {
      const int64_t times = Between(1, 40);
      Log(std::to_string(times) + " steps back");
      for (int64_t i = 0; i < times && pair_.StepBackwards(); ++i) {
      }
    } else if (pick < 67) {
      const int line = kInputLines[random_() % std::size(kInputLines)];
      const int level = static_cast<int>(random_() % 2);
      Log("line " + std::to_string(line) + " to " + std::to_string(level));
      pair_.Each("an input line", [&](Side& s) { s.machine().ports().SetInputLine(line, level); });
    } else if (pick < 72) {
      OddState();
    } else if (pick < 74) {
      Log("clock step");
      pair_.Each("a clock step", [](Side& s) { s.run.ClockStep(); });
    } else if (pick < 76) {
      Log("access flags cleared");
      pair_.Each("clearing the access flags", [](Side& s) { s.machine().bus().ClearAccessFlags(); });
    } else if (pick < 77) {
      // A few bytes of the code rewritten, as a changed ROM file read again
      // or Get ROM writes it.
      const int at = static_cast<int>(Between(0x100, 0x1FF));
      const int count = static_cast<int>(Between(1, 6));
      const uint32_t bytes = random_();
      Log("ROM " + std::to_string(at) + " rewritten (" + std::to_string(count) + " bytes)");
      pair_.Each("the ROM rewritten", [&](Side& s) {
        auto& rom = s.machine().bus().WritableRom();
        for (int i = 0; i < count; ++i) rom[at + i] = static_cast<uint8_t>(bytes >> (8 * (i % 4)));
      });
    } else if (pick < 78) {
      const bool on = !OneIn(3);
      Log("log active " + std::to_string(on));
      pair_.Each("log active", [on](Side& s) { s.run.SetLogActive(on); });
    } else if (pick < 81) {
      Log("state kept");
      saved_ = std::make_unique<StateBlock>(pair_.reference().state());
    } else if (pick < 84) {
      if (!saved_) return;
      Log("kept state loaded");
      pair_.Each("loading a state", [this](Side& s) { s.machine().ReplaceState(*saved_); });
    } else if (pick < 85) {
      Log("reset");
      pair_.Each("a reset", [](Side& s) { s.machine().ResetMachine(); });
    } else if (pick < 86) {
      const int h = static_cast<int>(random_() % 24), m = static_cast<int>(random_() % 60),
                sec = static_cast<int>(random_() % 60);
      Log("set time");
      pair_.Each("set time", [&](Side& s) { SetWatchTime(s.state(), h, m, sec); });
    } else if (pick < 89) {
      AddWatchpoint();
    } else if (pick < 90) {
      const int which = static_cast<int>(random_() % 8);
      const bool remove = OneIn(2);
      Log((remove ? "watchpoint removed " : "watchpoint switched ") +
                     std::to_string(which));
      pair_.Each("a watchpoint edited", [which, remove](Side& s) {
        WatchpointList& list = s.machine().debug().watchpoints();
        if (which >= list.size()) return;
        if (remove) {
          list.Remove(which);
        } else {
          list.SetEnabled(which, !list.at(which).enabled);
        }
      });
    } else if (pick < 92) {
      Bounded("step out", SomeTicks(), [](Side& s, int) { s.run.StepOut(); }, 0);
    } else if (pick < 93) {
      const int what = static_cast<int>(random_() % 3);
      Log("trace " + std::to_string(what));
      pair_.Each("the trace", [what](Side& s) {
        TraceLog& trace = s.machine().debug().trace();
        if (what == 2) {
          trace.Clear();
        } else {
          trace.SetActive(what == 1);
        }
      });
    } else if (pick < 94) {
      Log("last writers cleared");
      pair_.Each("clearing the last writers", [](Side& s) { s.machine().debug().ClearLastWriters(); });
    } else {
      const int64_t ticks = SomeTicks();
      const int64_t every = Between(1, 300);
      Log(std::to_string(ticks) + " ticks in runs of " + std::to_string(every));
      pair_.TicksEvery(every, ticks);
    }
  }

  // A watchpoint on the CPU space (reads, writes, fetches in any mix) or on
  // the EEPROM, over a few bytes where the programs work or anywhere, now and
  // then only for a range of values.
  void AddWatchpoint() {
    Watchpoint w;
    w.space = OneIn(4) ? WatchSpace::kEeprom : WatchSpace::kCpu;
    if (w.space == WatchSpace::kCpu) {
      w.kinds = static_cast<uint8_t>(Between(1, 7));  // read 1, fetch 2, write 4
      w.start = SomeAddress();
      w.end = std::min<int32_t>(0xFFFF, w.start + static_cast<int32_t>(Between(0, OneIn(4) ? 4096 : 16)));
    } else {
      w.kinds = OneIn(3) ? kAccessRead : OneIn(2) ? kAccessWrite : kAccessRead | kAccessWrite;
      w.start = OneIn(2) ? static_cast<int32_t>(Between(0x7F00, 0x7FFF))
                         : static_cast<int32_t>(random_() % 0x8000);
      w.end = std::min<int32_t>(0x7FFF, w.start + static_cast<int32_t>(Between(0, 256)));
    }
    if (OneIn(3)) {
      w.value_filter = true;
      w.low = static_cast<uint8_t>(random_());
      w.high = static_cast<uint8_t>(std::min<int>(0xFF, w.low + static_cast<int>(Between(0, 64))));
    }
    char text[80];
    std::snprintf(text, sizeof text, "watchpoint %d %s%X..%X", w.kinds,
                  w.space == WatchSpace::kEeprom ? "E:" : "", w.start, w.end);
    std::string what = text;
    if (w.value_filter) {
      std::snprintf(text, sizeof text, "=%02X..%02X", w.low, w.high);
      what += text;
    }
    Log(what);
    pair_.Each("a watchpoint added", [&w](Side& s) { s.machine().debug().watchpoints().Add(w); });
  }

  // States no run leaves, as a state file or a window's edit may: the time
  // near the state files' limit or a binade's end, counters out of their
  // range, an instruction half done with odd clock counts, a halted CPU,
  // requests the flags do not explain, the EEPROM engine anywhere.
  void OddState() {
    const int what = static_cast<int>(random_() % 14);
    const uint32_t a = random_(), b = random_(), c = random_();
    Log("odd state " + std::to_string(what) + " (" + std::to_string(a) + ", " +
                   std::to_string(b) + ", " + std::to_string(c) + ")");
    pair_.Each("an odd state", [&](Side& side) {
      StateBlock& s = side.state();
      switch (what) {
        case 0: {
          const double tick = a % 2 ? 0.030517578125 : 0.000500288;
          const double bases[] = {1e12, std::ldexp(1.0, 20 + static_cast<int>(b % 20)), 3.6e6,
                                  static_cast<double>(b) * 1e3, 0.0};
          s.time_ms = bases[c % std::size(bases)] - tick * static_cast<double>(a % 5000);
          if (s.time_ms < 0) s.time_ms = 0;
          break;
        }
        case 1: s.high_speed_divider = static_cast<int32_t>(a % 70) - (b % 8 == 0 ? 5 : 0); break;
        case 2: s.clock_timer_divider = static_cast<uint8_t>(a); s.sfr[0x41] = static_cast<uint8_t>(b); break;
        case 3:
          s.stopwatch_divider = static_cast<uint8_t>(a);
          s.stopwatch_step = static_cast<uint8_t>(b);
          s.sfr[0x43] = static_cast<uint8_t>(c);
          break;
        case 4:
          s.buzzer_period_counter = static_cast<int32_t>(a % 40) - 4;
          s.buzzer_envelope_divider = static_cast<int32_t>(b % 140) - 4;
          s.buzzer_shot_counter = static_cast<int32_t>(c % 40) - 4;
          break;
        case 5: {
          // Another byte of the SFRs as a window writes it, without callbacks.
          const int offsets[] = {0x02, 0x20, 0x22, 0x24, 0x25, 0x40, 0x42, 0x44, 0x45, 0x62, 0x74, 0x75, 0x78};
          s.sfr[offsets[a % std::size(offsets)]] = static_cast<uint8_t>(b);
          break;
        }
        case 6:
          // The instruction in flight needs more clocks than it has.
          if (s.cpu.clocks_done >= 0) s.cpu.clocks_needed = s.cpu.clocks_done + 1 + static_cast<int32_t>(a % 300);
          break;
        case 7: s.cpu.halted = 1; break;
        case 8: s.cpu.pending[a % 4] ^= 1u << (b % 32); break;
        case 9: {
          EepromEngineState& e = s.eeprom_engine;
          e.state = static_cast<int32_t>(a % 4);
          e.bit_counter = static_cast<int32_t>(b % 10);
          e.last_scl = static_cast<int32_t>(c % 2);
          e.last_sda = static_cast<int32_t>((c >> 1) % 2);
          e.powered = static_cast<int32_t>((c >> 2) % 2);
          e.buffer_length = static_cast<int32_t>(a % 260);
          if ((c >> 3) % 2 != 0) {
            // A write buffered, or a read begun, where the watchpoints mostly look.
            e.buffer[0] = 0x7F;
            e.buffer[1] = static_cast<uint8_t>(b >> 8);
            e.pointer = static_cast<uint16_t>(0x7F00 | (b >> 16 & 0xFF));
            e.buffer_length = static_cast<int32_t>(3 + a % 8);
            if ((c >> 4) % 2 != 0) {
              // Powered, the clock high and the data line moved: a STOP or
              // START on the next CPU clock, inside whatever runs then.
              s.sfr[0x75] |= 0x01;
              s.sfr[0x74] |= 0x04;
              e.powered = 1;
              e.last_scl = 1;
              e.last_sda = 1 - (s.sfr[0x62] & 1);
            }
          }
          break;
        }
        case 10: {
          // Times no run reaches: tiny, at the state files' limit, not
          // finite. (Below zero, a reset during a run would move the time
          // forward, which the clock-by-clock loop's looks at its limits do
          // not expect; so large that a tick adds nothing, a run to a time
          // limit would never end, on either path. State files refuse both.)
          const double times[] = {-0.0, 4e-320, 1e-3, 0x1p40 - 1,
                                  std::numeric_limits<double>::infinity(),
                                  std::numeric_limits<double>::quiet_NaN()};
          s.time_ms = times[a % std::size(times)];
          break;
        }
        case 11: {
          // Clock counts a state file may carry, and a halted flag that is not 1.
          const int32_t counts[] = {-5, 0, 1, 7, 0x7FFFFFF0, INT32_MIN + 3};
          s.cpu.clocks_done = counts[a % std::size(counts)];
          s.cpu.clocks_needed = counts[b % std::size(counts)];
          if (c % 4 == 0) s.cpu.halted = static_cast<uint8_t>(2 + c % 200);
          break;
        }
        case 12: s.high_speed_divider = static_cast<int32_t>(a); break;  // anything at all
        default: s.ram[a % kRamSize] = static_cast<uint8_t>(b); break;
      }
    });
  }

  uint32_t seed_;
  SoakOptions options_;
  std::mt19937 random_;
  PathPair pair_;
  std::unique_ptr<CurrentWristappMonitor> monitors_[2];
  DeviceByteCheck device_checks_[2];
  std::unique_ptr<StateBlock> saved_;
  std::vector<std::string> log_;
};

}  // namespace
}  // namespace orvane

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  orvane::SoakOptions options;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string flag = argv[i];
    const long value = std::strtol(argv[i + 1], nullptr, 10);
    if (flag == "--first") {
      options.first_seed = static_cast<uint32_t>(value);
    } else if (flag == "--seeds") {
      options.seeds = static_cast<int>(value);
    } else if (flag == "--commands") {
      options.commands = static_cast<int>(value);
    } else if (flag == "--demo-every") {
      options.demo_every = static_cast<int>(value);
    } else if (flag == "--verbose") {
      options.verbose = value != 0;
    } else {
      std::fprintf(stderr,
                   "usage: %s [--first SEED] [--seeds N] [--commands N] [--demo-every N] [--verbose 1]\n",
                   argv[0]);
      return 2;
    }
  }
  for (int n = 0; n < options.seeds; ++n) {
    const uint32_t seed = options.first_seed + static_cast<uint32_t>(n);
    ::testing::RegisterTest("TwoPathsSoak", ("Seed" + std::to_string(seed)).c_str(), nullptr,
                            nullptr, __FILE__, __LINE__,
                            [seed, options]() -> ::testing::Test* {
                              struct SeedTest : ::testing::Test {
                                uint32_t seed;
                                orvane::SoakOptions options;
                                void TestBody() override { orvane::Soak(seed, options).Run(); }
                              };
                              auto* test = new SeedTest;
                              test->seed = seed;
                              test->options = options;
                              return test;
                            });
  }
  return RUN_ALL_TESTS();
}
