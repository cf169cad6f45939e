#include "machine/run_control.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "machine/machine.h"
#include "machine/run_host.h"
#include "machine/run_listener.h"
#include "tests/support/run_rig.h"

namespace orvane {
namespace {

using Rig = testing::RunRig;

const char* const kCounting =
    ".org 0\n.dw start\n.org 0x100\n"
    "start: LD SP, 0xF800\n"
    "loop:  INC A\n"
    "       CARS sub\n"
    "after: JRS loop\n"
    "sub:   INC B\n"
    "       RET\n";

TEST(RunControlTest, RunToCursorAtPcReturnsAtOnce) {
  Rig r(kCounting);
  r.run.RunToCursor(0x100);
  EXPECT_EQ(r.t.state().time_ms, 0.0);
  EXPECT_EQ(r.host.window_updates, 1);  // only the final refresh
  EXPECT_EQ(r.host.commits, 1);
  r.run.RunToCursor(0);  // nothing at all
  EXPECT_EQ(r.host.window_updates, 1);
}

TEST(RunControlTest, SingleStepAndStepOver) {
  Rig r(kCounting);
  r.run.SingleStep();
  EXPECT_EQ(r.t.regs().pc, r.t.Symbol("loop"));
  r.run.SingleStep();
  EXPECT_EQ(r.t.regs().a, 1);
  r.run.StepOver();  // the call runs through
  EXPECT_EQ(r.t.regs().pc, r.t.Symbol("after"));
  EXPECT_EQ(r.t.regs().b, 1);
  r.run.StepOver();  // JRS: a single step
  EXPECT_EQ(r.t.regs().pc, r.t.Symbol("loop"));
  EXPECT_FALSE(r.run.running());
}

TEST(RunControlTest, ClockStepLeavesTheNextInstructionWithOneClockDone) {
  Rig r(kCounting);
  r.run.ClockStep();
  EXPECT_EQ(r.t.state().cpu.clocks_done, 1);
  EXPECT_EQ(r.t.regs().pc, 0x100);
  EXPECT_EQ(r.run.low_speed_ticks(), 0u);  // Clock Step is not counted
  EXPECT_EQ(r.host.window_updates, 1);
}

TEST(RunControlTest, SingleStepOnHaltWaitsForTheInterrupt) {
  Rig r(".org 0\n.dw start\n.org 0x22\n.dw second\n.org 0x100\n"
        "start: LD SP, 0xF800\n"
        "       LD BR, 0xFF\n"
        "       LD [BR:0x20], 0x01\n"
        "       LD [BR:0x22], 0x01\n"
        "       LD [BR:0x40], 0x01\n"
        "       AND SC, 0x3F\n"
        "       HALT\n"
        "back:  JRS back\n"
        "second: LD [BR:0x24], 0x01\n"
        "       RETE\n");
  r.run.RunToCursor(0x100 + 4 + 2 + 3 + 3 + 3 + 2);  // at HALT
  r.run.SingleStep();
  EXPECT_EQ(r.t.regs().pc, r.t.Symbol("back"));
  EXPECT_EQ(r.t.state().cpu.halted, 1);
  r.run.SingleStep();  // runs halted until the 1 Hz entry loads the handler
  EXPECT_EQ(r.t.regs().pc, r.t.Symbol("second"));
  EXPECT_NEAR(r.t.state().time_ms, 1000.0, 2.0);  // the timer started a few instructions in
}

TEST(RunControlTest, AStopCheckStopsOneTickLater) {
  Rig r(kCounting);
  struct Counter {
    int calls = 0;
    static bool Check(void* self) { return ++static_cast<Counter*>(self)->calls == 10; }
  } counter;
  r.run.SetWristappCheck(&Counter::Check, &counter);
  // Asked before every tick, which is what the clock-by-clock loop does (the
  // fast path asks only after the ticks that can change its answer).
  r.run.SetClockByClock(true);
  r.run.Run();
  EXPECT_EQ(counter.calls, 10);
  EXPECT_EQ(r.run.low_speed_ticks(), 10u);
  EXPECT_FALSE(r.run.running());
}

TEST(RunControlTest, JumpToSelfRunsUntilPaused) {
  Rig r(".org 0\n.dw 0x100\n.org 0x100\nself: JRS self\n");
  r.host.on_events = [&] {
    if (r.t.state().time_ms > 100) r.run.Pause();
  };
  r.run.SingleStep();
  EXPECT_GT(r.t.state().time_ms, 100.0);
  EXPECT_GT(r.host.status_updates, 0);  // a run toward a stop address refreshes the status bar
  EXPECT_EQ(r.host.window_updates, 1);
}

TEST(RunControlTest, FreeRunRefreshesWindowsEveryThirtyEightMilliseconds) {
  Rig r(kCounting);
  r.run.SetTimeLimit(1000);
  r.run.Run();
  EXPECT_TRUE(r.run.time_limit_reached());
  // 128 ticks are 3.9 ms: the first refresh after 38 ms, then about every 39 ms.
  EXPECT_GE(r.host.event_passes, 24);
  EXPECT_LE(r.host.event_passes, 26);
  EXPECT_EQ(r.host.window_updates, r.host.event_passes + 1);
}

struct CountingListener : RunListener {
  bool WantsRefreshPoints() const override { return true; }
  void RunEnded() override {}
  void AtRefreshPoint() override {
    ++told;
    if (then) then();
  }
  int told = 0;
  std::function<void()> then;
};

// A listener is told at the refresh points of every run on both paths,
// headless too, and may leave the list while it is being told.
TEST(RunControlTest, RefreshListenersAreToldAtEveryRefreshPoint) {
  for (bool clock_by_clock : {false, true}) {
    SCOPED_TRACE(clock_by_clock);
    Rig r(kCounting);
    r.run.SetClockByClock(clock_by_clock);
    CountingListener first, second;
    r.run.AddListener(&first);
    r.run.AddListener(&second);
    r.run.SetTimeLimit(500);
    r.run.Run();
    EXPECT_GT(r.host.event_passes, 10);
    EXPECT_EQ(first.told, r.host.event_passes);
    EXPECT_EQ(second.told, r.host.event_passes);

    // The first takes both off at the next point: the second is not told.
    first.then = [&] {
      r.run.RemoveListener(&first);
      r.run.RemoveListener(&second);
    };
    const int told = second.told;
    r.run.SetTimeLimit(1000);
    r.run.Run();
    EXPECT_EQ(first.told, told + 1);
    EXPECT_EQ(second.told, told);
    EXPECT_FALSE(r.run.has_listeners());

    // A host without windows wants the points only for its listeners.
    HeadlessRunHost headless;
    RunControl quiet(r.t.machine(), headless, r.t.messages());
    quiet.SetRealTime(false);
    quiet.SetClockByClock(clock_by_clock);
    EXPECT_TRUE(r.run.WantsRefreshPoints());
    EXPECT_FALSE(quiet.WantsRefreshPoints());
    CountingListener alone;
    quiet.AddListener(&alone);
    EXPECT_TRUE(quiet.WantsRefreshPoints());
    quiet.SetTimeLimit(1500);
    quiet.Run();
    EXPECT_GE(alone.told, 12);
    EXPECT_LE(alone.told, 14);
  }
}

TEST(RunControlTest, LimitsEndTheRunAtTheFirstTickAtOrPastThem) {
  for (bool high_speed : {false, true}) {
    Rig r(kCounting);
    if (high_speed) r.t.Sfr(0xFF02) |= 0x08;
    const double tick = high_speed ? kHighSpeedTickMs : kLowSpeedTickMs;
    r.run.SetTimeLimit(12.345);
    r.run.Run();
    EXPECT_TRUE(r.run.time_limit_reached());
    EXPECT_GE(r.t.state().time_ms, 12.345);
    EXPECT_LT(r.t.state().time_ms, 12.345 + tick);
    r.run.ClearLimits();
    r.run.SetTickLimit(1001);
    const uint32_t before = r.run.high_speed_ticks() + r.run.low_speed_ticks();
    r.run.Run();
    EXPECT_FALSE(r.run.time_limit_reached());
    EXPECT_EQ(r.run.high_speed_ticks() + r.run.low_speed_ticks() - before, 1001u);
  }
}

// The latest emulated time a state file may carry: ticks there still move
// the time on, so every kind of run ends and a free run keeps reaching the
// points where Pause gets through.
TEST(RunControlTest, FromTheLatestLoadableTimeRunsEndAndKeepRefreshing) {
  for (bool high_speed : {false, true}) {
    Rig r(kCounting);
    if (high_speed) r.t.Sfr(0xFF02) |= 0x08;
    r.t.state().time_ms = 1e12;
    const std::string file = r.t.dir().File("late.sta");
    ASSERT_TRUE(r.t.machine().SaveState(file));
    ASSERT_TRUE(r.t.machine().LoadState(file));
    const double tick = high_speed ? kHighSpeedTickMs : kLowSpeedTickMs;

    r.run.SetTimeLimit(1e12 + 12.345);
    r.run.Run();
    EXPECT_TRUE(r.run.time_limit_reached());
    EXPECT_GE(r.t.state().time_ms, 1e12 + 12.345);
    EXPECT_LT(r.t.state().time_ms, 1e12 + 12.345 + tick);

    r.run.ClearLimits();
    r.run.SetTickLimit(1001);
    const uint32_t before = r.run.high_speed_ticks() + r.run.low_speed_ticks();
    r.run.Run();
    EXPECT_EQ(r.run.high_speed_ticks() + r.run.low_speed_ticks() - before, 1001u);

    r.run.ClearLimits();
    const double start = r.t.state().time_ms;
    r.host.on_events = [&] {
      if (r.host.event_passes == 3) r.run.Pause();
    };
    r.run.Run();
    EXPECT_EQ(r.host.event_passes, 3);
    EXPECT_GT(r.t.state().time_ms - start, 3 * kRefreshIntervalMs);
  }
}

TEST(RunControlTest, SixHundredLoggedInstructionsGiveFiveHundredTwelveStepsBack) {
  Rig r(kCounting);
  r.run.SetLogActive(true);
  for (int i = 0; i < 600; ++i) r.run.SingleStep();
  EXPECT_EQ(r.run.history().count(), 512);
  for (int i = 0; i < 512; ++i) r.run.StepBackwards();
  EXPECT_TRUE(r.t.messages().infos.empty());
  r.run.StepBackwards();
  ASSERT_EQ(r.t.messages().infos.size(), 1u);
  EXPECT_EQ(r.t.messages().infos[0], "Not enough data to go further");
}

TEST(RunControlTest, StepBackRestoresTheBlockByteForByte) {
  Rig r(".org 0\n.dw 0x100\n.org 0x100\n"
        "loop: INC [HL]\n"
        "      INC A\n"
        "      JRS loop\n");
  r.t.regs().l = 0x10;
  r.t.regs().h = 0xF0;
  r.run.SetLogActive(true);
  std::vector<StateBlock> seen;
  for (int i = 0; i < 30; ++i) {
    seen.push_back(r.t.state());
    if (i == 10) r.t.state().eeprom[100] = 0x42, r.t.machine().NoteEepromWritten();
    if (i == 20) r.t.machine().ResetMachine();  // erases the EEPROM again
    r.run.SingleStep();
  }
  for (int i = 29; i >= 0; --i) {
    r.run.StepBackwards();
    // Logged at the start of each step, after the edits made before it.
    StateBlock want = seen[i];
    if (i == 10) want.eeprom[100] = 0x42;
    if (i == 20) {
      r.t.machine().ResetMachine();
      continue;
    }
    ASSERT_EQ(std::memcmp(&want, &r.t.state(), kStateBlockSize), 0) << "step " << i;
  }
}

// Stepping back and forth makes fresh copies of the whole block at each step
// while the oldest snapshots stay: they must still restore what they took.
TEST(RunControlTest, StepsBackAndForthKeepTheOldestSnapshots) {
  Rig r(".org 0\n.dw 0x100\n.org 0x100\n"
        "loop: INC [HL]\n"
        "      INC A\n"
        "      JRS loop\n");
  r.t.regs().l = 0x10;
  r.t.regs().h = 0xF0;
  r.run.SetLogActive(true);
  std::vector<StateBlock> seen;
  for (int i = 0; i < 20; ++i) {
    seen.push_back(r.t.state());
    r.run.SingleStep();
  }
  for (int i = 0; i < 1200; ++i) {
    r.run.SingleStep();
    r.run.StepBackwards();
  }
  for (int i = 19; i >= 0; --i) {
    r.run.StepBackwards();
    ASSERT_EQ(std::memcmp(&seen[i], &r.t.state(), kStateBlockSize), 0) << "step " << i;
  }
}

// The viewer, the installer and the watch link write the EEPROM array
// directly. One that forgot Machine::NoteEepromWritten would leave the next
// snapshots sharing a stale copy, for a later step back to restore in
// silence; with the checks on, the next snapshot or step back stops instead.
TEST(StepHistoryDeathTest, AnUnnotedEepromWriteStopsTheNextSnapshotOrStepBack) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const auto logged_then_written = [](Rig& r) {
    r.run.SetLogActive(true);
    r.run.SingleStep();
    r.t.state().eeprom[0x0123] = 0x5A;
  };
  EXPECT_DEATH(
      {
        Rig r(kCounting);
        logged_then_written(r);
        r.run.SingleStep();
      },
      "without Machine::NoteEepromWritten");
  EXPECT_DEATH(
      {
        Rig r(kCounting);
        logged_then_written(r);
        r.run.StepBackwards();
      },
      "without Machine::NoteEepromWritten");

  // Noted, the write is kept in the snapshots after it and stepped back over.
  Rig r(kCounting);
  logged_then_written(r);
  r.t.machine().NoteEepromWritten();
  r.run.SingleStep();
  r.run.SingleStep();
  r.run.StepBackwards();
  EXPECT_EQ(r.t.state().eeprom[0x0123], 0x5A);
  r.run.StepBackwards();
  r.run.StepBackwards();
  EXPECT_EQ(r.t.state().eeprom[0x0123], 0xFF);
  EXPECT_TRUE(r.t.messages().infos.empty());
}

TEST(RunControlTest, RemovingLogActiveEmptiesTheHistory) {
  Rig r(kCounting);
  r.run.SetLogActive(true);
  r.run.SingleStep();
  r.run.SingleStep();
  EXPECT_EQ(r.run.history().count(), 2);
  r.run.SetLogActive(false);
  EXPECT_EQ(r.run.history().count(), 0);
  EXPECT_EQ(r.run.history().index(), 0);
}

TEST(RunControlTest, AnErrorEndsTheRunClearsTheFlagAndRefreshes) {
  Rig r(".org 0\n.dw 0x100\n.org 0x100\n  NOP\n  .db 0xCE, 0x70\n  NOP\n");
  r.run.Run();
  ASSERT_EQ(r.t.messages().errors.size(), 1u);
  EXPECT_EQ(r.t.messages().errors[0], "Invalid opcode executed");
  EXPECT_FALSE(r.run.running());
  EXPECT_EQ(r.host.window_updates, 1);
  EXPECT_EQ(r.t.regs().pc, 0x103);
}

TEST(RunControlTest, RealTimeNeverLetsEmulationGetAheadByMoreThanAPass) {
  Rig r(kCounting);
  r.run.SetRealTime(true);
  r.run.SetTimeLimit(500);
  double start_real = r.host.now_ms;
  r.run.Run();
  // The fake clock only moves when the loop waits: it waited for every pass.
  EXPECT_NEAR(r.host.now_ms - start_real, 500.0, 128 * kLowSpeedTickMs + 1e-6);
  EXPECT_GE(r.host.waits, 500 / (128 * kLowSpeedTickMs) - 1);
}

TEST(RunControlTest, RealTimeStartsAfreshAfterAResetDuringTheRun) {
  Rig r(kCounting);
  r.run.SetRealTime(true);
  double before_reset = -1, after_reset = -1;
  r.host.on_events = [&] {
    if (before_reset < 0 && r.t.state().time_ms > 200) {
      before_reset = r.t.state().time_ms;
      r.t.machine().ResetMachine();
    } else if (before_reset >= 0 && r.t.state().time_ms > 100) {
      after_reset = r.t.state().time_ms;
      r.run.Pause();
    }
  };
  double start_real = r.host.now_ms;
  r.run.Run();
  ASSERT_GT(after_reset, 100.0);
  ASSERT_LT(after_reset, 150.0);  // refreshes went on after the reset
  // All of the emulated time was paced, before and after the reset.
  EXPECT_NEAR(r.host.now_ms - start_real, before_reset + after_reset, 3 * 128 * kLowSpeedTickMs);
}

}  // namespace
}  // namespace orvane
