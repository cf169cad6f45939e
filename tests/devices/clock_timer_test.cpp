/*
 * Checks the clock timer as a chain of two counters: a divider that turns 128 OSC1 ticks into one
 * step, and the 8-bit counter at 0xFF41, whose falling bits raise the flags in 0xFF24. Most tests
 * tick the device directly for exact counts; one goes through the machine's scheduler to check the
 * clock ratio. Registers are written through the bus when a callback should act, and set directly
 * when it should not.
 */
#include "devices/clock_timer/clock_timer.h"

#include <gtest/gtest.h>

#include "devices/interrupt_controller/interrupt_controller.h"
#include "tests/devices/device_test_util.h"

namespace orvane {
namespace {

using testing::CpuRead;
using testing::CpuWrite;
using testing::PendingPriority;
using testing::TestMachine;

void Osc1Ticks(TestMachine& t, long count) {
  for (long i = 0; i < count; ++i) t.machine().clock_timer().Tick(kClockOsc1);
}

TEST(ClockTimerTest, CounterAndFlagsFromReset) {
  struct Case {
    long ticks;
    uint8_t counter;
    uint8_t flags;
  };
  // Each flag first appears on the falling edge of its counter bit; the
  // counter wraps every 256 steps of 128 ticks.
  const Case cases[] = {
      {127, 0x00, 0x00},   {128, 0x01, 0x00},   {1023, 0x07, 0x00},  {1024, 0x08, 0x08},
      {4095, 0x1F, 0x08},  {4096, 0x20, 0x0C},  {16383, 0x7F, 0x0C}, {16384, 0x80, 0x0E},
      {32767, 0xFF, 0x0E}, {32768, 0x00, 0x0F}, {65536, 0x00, 0x0F},
  };
  // Nothing acknowledges the flags, so they pile up: 1024 ticks are 8 steps, where bit 2 falls and
  // sets 0x08, and at 32768 the counter wraps, bit 7 falls and 0x01 completes 0x0F.
  for (const Case& c : cases) {
    TestMachine t;
    CpuWrite(t, 0xFF40, kTmrun);
    Osc1Ticks(t, c.ticks);
    EXPECT_EQ(t.Sfr(0xFF41), c.counter) << c.ticks << " ticks";
    EXPECT_EQ(t.Sfr(0xFF24), c.flags) << c.ticks << " ticks";
  }
}

TEST(ClockTimerTest, IgnoresCpuAndOsc3ClocksAndStandsStillWhenStopped) {
  TestMachine t;
  // One tick short of a step, so a single tick counted by mistake would show in both the divider
  // and the counter.
  t.state().clock_timer_divider = 127;
  t.machine().clock_timer().Tick(kClockOsc1);  // TMRUN 0: frozen
  CpuWrite(t, 0xFF40, kTmrun);
  t.machine().clock_timer().Tick(kClockCpu);
  t.machine().clock_timer().Tick(kClockOsc3);
  EXPECT_EQ(t.state().clock_timer_divider, 127);
  EXPECT_EQ(t.Sfr(0xFF41), 0);
}

TEST(ClockTimerTest, AtHighSpeedItStepsOncePer61SchedulerTicks) {
  TestMachine t;
  CpuWrite(t, 0xFF40, kTmrun);
  t.Sfr(0xFF02) |= 0x08;
  // 61 * 128 = 7808 scheduler ticks make one counter step, so the counter must still be 0 after
  // 7807.
  t.Ticks(61 * 128 - 1);
  EXPECT_EQ(t.Sfr(0xFF41), 0);
  t.Ticks(1);
  EXPECT_EQ(t.Sfr(0xFF41), 1);
}

TEST(ClockTimerTest, TmrstClearsTheCounterKeepsTheDividerAndReadsBackAsZero) {
  TestMachine t;
  CpuWrite(t, 0xFF40, kTmrun);
  Osc1Ticks(t, 1024 + 5);
  ASSERT_EQ(t.Sfr(0xFF41), 8);
  uint8_t flags = t.Sfr(0xFF24);
  CpuWrite(t, 0xFF40, 0x03);
  EXPECT_EQ(CpuRead(t, 0xFF40), 0x01);
  EXPECT_EQ(t.Sfr(0xFF41), 0);
  EXPECT_EQ(t.state().clock_timer_divider, 5);
  EXPECT_EQ(t.Sfr(0xFF24), flags);
  // The divider kept 5 of its ticks, so 123 more complete the 128 and the first step after the
  // clear comes early.
  Osc1Ticks(t, 123);
  EXPECT_EQ(t.Sfr(0xFF41), 1);
}

TEST(ClockTimerTest, OnlyANewEnabledFlagRecomputesTheRequests) {
  TestMachine t;
  CpuWrite(t, 0xFF40, kTmrun);
  CpuWrite(t, 0xFF20, 0x02);
  // FMT1 and EMT1 put in place directly, as the window's commit does:
  // nothing is requested yet.
  t.Sfr(0xFF24) = 0x01;
  t.Sfr(0xFF22) = 0x01;
  // FMT32, FMT8 and FMT2 do rise during this second, but they are not enabled, so they cause no
  // recompute that would pick up FMT1.
  Osc1Ticks(t, 32768);
  EXPECT_EQ(PendingPriority(t.state(), kVectorClock1), 0);  // already set: silent

  CpuWrite(t, 0xFF24, 0x01);  // acknowledged
  Osc1Ticks(t, 32768);
  EXPECT_EQ(PendingPriority(t.state(), kVectorClock1), 2);
  EXPECT_EQ(PendingPriority(t.state(), kVectorClock32), 0);  // flag set, not enabled
}

TEST(ClockTimerTest, ADividerAtOrAbove128StepsOnTheNextTick) {
  // 0xFF is the hard case: adding 1 in eight bits gives 0, which would look like a fresh divider
  // and lose the step.
  for (int divider : {0x80, 0xFF}) {
    TestMachine t;
    CpuWrite(t, 0xFF40, kTmrun);
    t.state().clock_timer_divider = static_cast<uint8_t>(divider);
    Osc1Ticks(t, 1);
    EXPECT_EQ(t.Sfr(0xFF41), 1) << divider;
    EXPECT_EQ(t.state().clock_timer_divider, 0) << divider;
  }
}

TEST(ClockTimerTest, MachineResetClearsTheDivider) {
  TestMachine t;
  t.state().clock_timer_divider = 77;
  t.machine().ResetMachine();
  EXPECT_EQ(t.state().clock_timer_divider, 0);
}

}  // namespace
}  // namespace orvane
