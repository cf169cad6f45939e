// The fast path against the clock-by-clock loop through everything the run
// loop does besides ticking: stop addresses, stop checks, the step-back
// history, time limits, real-time pacing, the refreshes with the user's
// commands in them, and the demo firmware driven as a user drives it.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/watch_time.h"
#include "devices/display/buttons.h"
#include "devices/ports/ports.h"
#include "machine/debug/breakpoints.h"
#include "machine/debug/watchpoints.h"
#include "tests/machine/path_pair.h"
#include "wristapp/wristapp_monitor.h"

namespace orvane {
namespace {

using testing::PathPair;

// Calls, a loop that jumps to itself for a while, a HALT woken by the clock
// timer at 32 Hz, at both speeds.
const char* const kSteps = R"(
        .org 0
        .dw start
        .org 0x1C               ; vector 14: clock timer 32 Hz
        .dw tick
        .org 0x100
start:  LD SP, 0xF800
        LD BR, 0xFF
        LD [BR:0x20], 0x01
        LD [BR:0x22], 0x08
        LD [BR:0x40], 0x03
        AND SC, 0x3F
        LD HL, 0xF000
loop:   INC A
        CARS sub
after:  LD B, 20
@wait:  DJR NZ, @wait
        HALT
        XOR [BR:0x02], 0x08
        CP A, 0x30
        JRS NZ, loop
        LD A, 0
        JRS loop
sub:    INC [HL]
        CARL deeper
        RET
deeper: ADD A, [HL]
        RET
tick:   LD [BR:0x24], 0x08
        RETE
)";

TEST(TwoPathsRunLoopTest, StepsStopAddressesAndStepsBack) {
  PathPair pair(kSteps);
  pair.Both([](PathPair::Side& side) { side.run.SetLogActive(true); });
  for (int round = 0; round < 60 && pair.same(); ++round) {
    pair.SingleStep();
    pair.StepOver();
    if (round % 5 == 0) pair.Run(RunMode::kUntil, pair.Symbol("after"));
    if (round % 7 == 0) pair.Ticks(round * 13 + 1);  // leaves an instruction in pieces
    if (round % 11 == 0) pair.StepBackwards();
  }
  for (int back = 0; back < 40 && pair.same(); ++back) pair.StepBackwards();
}

// A breakpoint on registers (it fires on its rising edge), and in the
// monitor's place a test that holds whenever PC is at a routine while a RAM
// byte has a value (a level, not an edge), each side with its own.
struct LevelCheck {
  const StateBlock* state = nullptr;
  int watched_pc = 0;
  int stops = 0;
  static bool Check(void* self) {
    LevelCheck& c = *static_cast<LevelCheck*>(self);
    const bool holds = c.state->cpu.regs.pc == c.watched_pc && c.state->ram[0] % 4 == 1;
    c.stops += holds;
    return holds;
  }
};

TEST(TwoPathsRunLoopTest, StopChecksStopOnTheSameTick) {
  PathPair pair(kSteps);
  LevelCheck checks[2];
  int side_index = 0;
  const int deeper = pair.Symbol("deeper");
  pair.Both([&](PathPair::Side& side) {
    BreakpointList& list = side.run.breakpoints();
    list.Add("A low bits 1, B 20");
    BreakCondition a, b;
    ASSERT_TRUE(FindConditionRegister("A", a.size, a.register_index));
    ASSERT_TRUE(FindConditionRegister("B", b.size, b.register_index));
    a.mask = 0x03, a.low = a.high = 1;
    b.mask = 0xFF, b.low = b.high = 20;
    list.AddCondition(0, a);
    list.AddCondition(0, b);
    LevelCheck& c = checks[side_index++];
    c.state = &side.state();
    c.watched_pc = deeper;
    side.run.SetWristappCheck(&LevelCheck::Check, &c);
  });
  for (int run = 0; run < 40 && pair.same(); ++run) {
    pair.Run(RunMode::kUntil, kNoStopAddress);
    if (run % 3 == 0) pair.SingleStep();
  }
  EXPECT_GT(pair.reference().run.breakpoints().stops(), 0u);
  EXPECT_EQ(pair.reference().run.breakpoints().stops(), pair.fast().run.breakpoints().stops());
  EXPECT_GT(checks[0].stops, 0);
  EXPECT_EQ(checks[0].stops, checks[1].stops);
}

// Breakpoints as the only stop check, which the fast path leaves unasked
// after every instruction that keeps them settled: a routine copied to RAM
// and called from the ROM loop, and conditions on PC and other registers that
// come and go as the loop runs, at both speeds. Each side's records must match
// after every run and every slice of k ticks.
const char* const kBreakpointLoop = R"(
ram_code .equ 0xF400
        .org 0
        .dw start
        .org 0x100
start:  LD SP, 0xF800
        LD BR, 0xFF
        LD IX, ram_code
        LD HL, routine
        LD B, routine_end - routine
@copy:  LD A, [HL]
        LD [IX], A
        INC HL
        INC IX
        DJR NZ, @copy
        LD A, 0
loop:   INC A
        LD B, A
        AND B, 0x07
        CP B, 0x05
        JRS NZ, @skip
        CARL ram_code
@skip:  CP A, 0x80
        JRS NZ, loop
loop_end:
        XOR [BR:0x02], 0x08
        JRS loop
routine:
        LD L, A
        INC H
        RET
routine_end:
)";

bool SameBreakpoints(const BreakpointList& ref, const BreakpointList& fast) {
  EXPECT_EQ(ref.stops(), fast.stops());
  bool same = ref.stops() == fast.stops();
  for (int i = 0; i < ref.size(); ++i) {
    SCOPED_TRACE(ref[i].name);
    EXPECT_EQ(ref[i].last_state, fast[i].last_state);
    EXPECT_EQ(ref[i].fired, fast[i].fired);
    same = same && ref[i].last_state == fast[i].last_state && ref[i].fired == fast[i].fired;
    for (int k = 0; k < ref[i].condition_count; ++k) {
      EXPECT_EQ(ref[i].conditions[k].satisfied, fast[i].conditions[k].satisfied) << "condition " << k;
      same = same && ref[i].conditions[k].satisfied == fast[i].conditions[k].satisfied;
    }
  }
  return same;
}

// The first `count` of: PC in RAM; B below 8 (it falls and rises again in
// every pass of the loop); A's low bits 1 (under a mask); PC in the loop with
// B 5; L from 81 and H from 08, which watch more register bytes than the lane
// keeps at hand, so that it asks the list itself.
void AddBreakpoints(BreakpointList& list, int count, int loop, int loop_end) {
  BreakCondition a, pc, b5, b8, l, h;
  FindConditionRegister("A", a.size, a.register_index);
  a.mask = 0x03, a.low = a.high = 1;
  FindConditionRegister("PC", pc.size, pc.register_index);
  pc.low = static_cast<uint32_t>(loop), pc.high = static_cast<uint32_t>(loop_end);
  FindConditionRegister("B", b5.size, b5.register_index);
  b5.mask = 0xFF, b5.low = b5.high = 5;
  b8 = b5;
  b8.low = 0, b8.high = 7;
  FindConditionRegister("L", l.size, l.register_index);
  l.mask = 0xFF, l.low = 0x81, l.high = 0xFF;
  FindConditionRegister("H", h.size, h.register_index);
  h.mask = 0xFF, h.low = 0x08, h.high = 0xFF;
  const std::vector<std::pair<const char*, std::vector<BreakCondition>>> all = {
      {"in RAM", {BreakCondition{}}},  // PC in [F000..F7FF]
      {"B below 8", {b8}},
      {"A low bits 1", {a}},
      {"B 5 in the loop", {pc, b5}},
      {"L and H high", {l, h}},
  };
  for (int i = 0; i < count; ++i) {
    list.Add(all[i].first);
    for (const BreakCondition& c : all[i].second) list.AddCondition(i, c);
  }
}

TEST(TwoPathsRunLoopTest, BreakpointsAloneStopOnTheSameTick) {
  PathPair probe(kBreakpointLoop);
  const int loop = probe.Symbol("loop"), loop_end = probe.Symbol("loop_end");
  for (int count : {1, 2, 4, 5}) {
    SCOPED_TRACE(::testing::Message() << count << " breakpoints");
    auto add = [&](PathPair::Side& side) {
      AddBreakpoints(side.run.breakpoints(), count, loop, loop_end);
    };
    for (int64_t every : {1, 7, 61, 131, 4099}) {
      SCOPED_TRACE(::testing::Message() << "stopping every " << every << " ticks");
      PathPair pair(kBreakpointLoop);
      pair.Both(add);
      BreakpointList& ref = pair.reference().run.breakpoints();
      BreakpointList& fast = pair.fast().run.breakpoints();
      for (int64_t done = 0; done < std::min<int64_t>(every * 2000, 60000); done += every) {
        if (!pair.Ticks(every) || !SameBreakpoints(ref, fast)) return;
      }
      EXPECT_GT(ref.stops(), 3u);
      // The lane keeps the ranges of up to four breakpoints at hand: just
      // evaluated, the registers are inside their window unless it has more.
      const RegisterFile& regs = pair.fast().state().cpu.regs;
      fast.CheckBreakpoints(regs);
      EXPECT_EQ(BreakpointList::Inside(fast.Window(), regs), count <= 4);
    }
    PathPair pair(kBreakpointLoop);
    pair.Both(add);
    BreakpointList& ref = pair.reference().run.breakpoints();
    BreakpointList& fast = pair.fast().run.breakpoints();
    std::vector<bool> fired(count);
    for (int run = 0; run < 300; ++run) {
      if (!pair.Run(RunMode::kUntil, kNoStopAddress) || !SameBreakpoints(ref, fast)) return;
      for (int i = 0; i < count; ++i) fired[i] = fired[i] || ref[i].fired;
      if (run % 9 == 0 && !pair.SingleStep()) return;
    }
    for (int i = 0; i < count; ++i) EXPECT_TRUE(fired[i]) << ref[i].name;
  }
}

// The current-wristapp monitor on a ROM that points its ACB table into the
// SFRs, the refresh handler's address read from the clock timer's counter:
// the counter steps between instructions, and the monitor's stop must come on
// the tick it comes clock by clock.
TEST(TwoPathsRunLoopTest, TheMonitorReadingAddressesTheDevicesChange) {
  PathPair pair(R"(
        .org 0
        .dw start
        .org 0x34
        .dw 0xFF39              ; ACB + 8 is 0xFF41, the clock timer's counter
        .org 0x40
start:  LD SP, 0xF800
        LD BR, 0xFF
        LD [BR:0x40], 0x03
        LD HL, 0xF100
        LD [HL], 0              ; mode 0
loop:   NOP
        NOP
        INC A
        LD B, A
        JRS loop
)");
  std::vector<std::unique_ptr<CurrentWristappMonitor>> monitors;
  pair.Both([&](PathPair::Side& side) {
    monitors.push_back(std::make_unique<CurrentWristappMonitor>(side.machine(), side.run));
    monitors.back()->SetBackgroundStop(true);
  });
  for (int run = 0; run < 30; ++run) {
    if (!pair.Run(RunMode::kUntil, kNoStopAddress)) return;
  }
  EXPECT_GE(monitors[0]->stops(), 20u);
  EXPECT_EQ(monitors[0]->stops(), monitors[1]->stops());
}

TEST(TwoPathsRunLoopTest, TimeLimitsRealTimeAndTheHistory) {
  const double slices[] = {0.0001, 0.0305, 0.03052, 1, 3.9, 37.853, 38, 77.7, 250};
  for (bool real_time : {false, true}) {
    PathPair pair(kSteps);
    pair.Both([real_time](PathPair::Side& side) {
      side.run.SetRealTime(real_time);
      side.run.SetLogActive(true);
    });
    for (double ms : slices) {
      if (!pair.Ms(ms)) return;
    }
    for (int back = 0; back < 30; ++back) {
      if (!pair.StepBackwards()) return;
    }
  }
}

// The user's commands reach a running machine only at the refreshes: a
// reset, the emulated time set back by a loaded state, a pause.
TEST(TwoPathsRunLoopTest, CommandsAtTheRefreshes) {
  PathPair pair(kSteps);
  pair.Both([](PathPair::Side& side) {
    side.run.SetLogActive(true);
    side.at_events = [&side] {
      const size_t n = side.event_times.size();
      if (n % 9 == 3) side.machine().ResetMachine();
      if (n % 9 == 6) {
        StateBlock earlier = side.state();
        earlier.time_ms -= 50;
        side.machine().ReplaceState(earlier);
      }
      if (n % 9 == 8) side.run.Pause();
      if (n % 9 == 1) side.state().ram[0x20] ^= 0xFF;  // a poke from the memory window
    };
  });
  for (int run = 0; run < 12; ++run) {
    if (!pair.Ms(400)) return;
  }
  EXPECT_GT(pair.reference().host.event_passes, 50);
  for (int back = 0; back < 600; ++back) {
    if (!pair.StepBackwards()) return;
  }
}

// Fetch watchpoints on code the fast path runs from its cache: on the first
// byte of a block, on an operand byte inside one, on a byte only a value
// range lets through (seen, but no stop), put in and taken out between runs
// with the access flags cleared, so the cache and the fetch flags it sets
// must follow each edit.
TEST(TwoPathsRunLoopTest, FetchWatchpointsInsideBlocks) {
  PathPair pair(kSteps);
  struct Spot {
    int address;
    bool filter;
    uint8_t low, high;
  };
  const Spot spots[] = {
      {pair.Symbol("sub"), false, 0, 0xFF},        // a block's first byte
      {pair.Symbol("after") + 1, false, 0, 0xFF},  // LD B, 20: its operand
      {pair.Symbol("deeper"), true, 0x00, 0x10},   // ADD A, [HL] never has such a byte
      {pair.Symbol("loop"), true, 0, 0xFF},        // INC A, every value
  };
  for (int run = 0; run < 24 && pair.same(); ++run) {
    const Spot& spot = spots[run % std::size(spots)];
    pair.Both([&](PathPair::Side& side) {
      WatchpointList& list = side.machine().debug().watchpoints();
      if (run % 3 == 2 && list.size() > 0) list.Remove(0);
      Watchpoint w;
      w.kinds = kAccessFetch;
      w.start = w.end = spot.address;
      w.value_filter = spot.filter;
      w.low = spot.low;
      w.high = spot.high;
      ASSERT_EQ(list.Add(w), "");
      if (run % 4 == 1) side.machine().bus().ClearAccessFlags();
    });
    if (!pair.Run(RunMode::kUntil, kNoStopAddress)) return;
    if (!pair.Ticks(997)) return;
    if (!pair.SingleStep()) return;
  }
}

// The demo firmware as a user drives it: buttons pressed and released at the
// refreshes, the time set, the chronograph started and stopped (its time
// written to the EEPROM), the lamp, the beeps, for a few seconds of watch
// time, stopped at odd moments.
TEST(TwoPathsRunLoopTest, DemoFirmwareWithButtonsAndSetTime) {
  struct Step {
    int event_pass;
    int line;
    int level;
  };
  const Step script[] = {
      {10, kLineMode, 0},  {14, kLineMode, 1},  {20, kLineStart, 0}, {23, kLineStart, 1},
      {60, kLineLight, 0}, {64, kLineLight, 1}, {80, kLineStop, 0},  {83, kLineStop, 1},
      {90, kLineStart, 0}, {94, kLineStart, 1}, {120, kLineMode, 0}, {122, kLineMode, 1},
      {130, kLineStop, 0}, {131, kLineStop, 1},
  };
  // Stopped every so many ticks, or (0) every 97.3 ms of watch time.
  for (int64_t every : {int64_t{0}, int64_t{65537}, int64_t{1000003}}) {
    SCOPED_TRACE(::testing::Message() << "stopping every " << every << " ticks");
    PathPair pair;
    pair.LoadRomFile(ORVANE_DEMO_FIRMWARE);
    pair.Both([&](PathPair::Side& side) {
      side.at_events = [&side, &script] {
        const int n = static_cast<int>(side.event_times.size());
        for (const Step& step : script) {
          if (step.event_pass == n) side.machine().ports().SetInputLine(step.line, step.level);
        }
        if (n == 40) SetWatchTime(side.state(), 23, 59, 58);
      };
    });
    if (every == 0) {
      for (int run = 0; run < 80; ++run) {
        if (!pair.Ms(97.3)) return;
      }
    } else if (!pair.TicksEvery(every, 8 * 32768 * 10)) {
      return;
    }
    EXPECT_GE(pair.reference().host.event_passes, 132);
    EXPECT_FALSE(pair.reference().sound.empty());
    EXPECT_NE(pair.reference().state().eeprom[0x7F00], 0xFF);  // a stopped time was kept
  }
}

}  // namespace
}  // namespace orvane
