/*
 * Runs the stopwatch on OSC1 ticks and checks its two-digit decimal counter, its flags and its
 * interrupt request. Every 128 ticks the divider advances a step counter of 256 steps, and 100 of
 * those steps add a hundredth. Carries out of the digits set further flags, which stay set until
 * cleared. Apart from the last test, the device is ticked directly, without the scheduler.
 */
#include "devices/stopwatch/stopwatch.h"

#include <gtest/gtest.h>

#include <vector>

#include "devices/interrupt_controller/interrupt_controller.h"
#include "tests/devices/device_test_util.h"

namespace orvane {
namespace {

using testing::CpuRead;
using testing::CpuWrite;
using testing::PendingPriority;
using testing::TestMachine;

void Osc1Ticks(TestMachine& t, long count) {
  for (long i = 0; i < count; ++i) t.machine().stopwatch().Tick(kClockOsc1);
}

TEST(StopwatchTest, HundredthStepsAreTheHundredOfTheWatch) {
  // 256 steps do not divide evenly by 100, so the hundredths lie two or three steps apart.
  const std::vector<int> expected = {
      2,   5,   8,   10,  13,  15,  18,  20,  23,  25,  28,  31,  34,  36,  39,  41,  44,
      46,  49,  51,  54,  56,  59,  61,  64,  66,  69,  71,  74,  76,  79,  81,  84,  86,
      89,  91,  94,  96,  99,  101, 104, 107, 110, 112, 115, 117, 120, 122, 125, 127, 130,
      133, 136, 138, 141, 143, 146, 148, 151, 153, 156, 158, 161, 163, 166, 168, 171, 173,
      176, 178, 181, 183, 186, 188, 191, 193, 196, 198, 201, 203, 206, 209, 212, 214, 217,
      219, 222, 224, 227, 229, 232, 235, 238, 240, 243, 245, 248, 250, 253, 255};
  std::vector<int> steps;
  for (int s = 0; s < 256; ++s) {
    if (IsHundredthStep(s)) steps.push_back(s);
  }
  EXPECT_EQ(steps, expected);
}

TEST(StopwatchTest, CounterAndFlagsFromZero) {
  struct Case {
    long ticks;
    uint8_t counter;
    uint8_t flags;
  };
  // 3200 ticks are 25 steps, and step 25 is the tenth hundredth, so the low digit carries and adds
  // flag 0x20. The hundredth one is step 255, at 255 * 128 = 32640 ticks.
  const Case cases[] = {
      {255, 0x00, 0x00},  {256, 0x01, 0x40},   {640, 0x02, 0x40},   {3199, 0x09, 0x40},
      {3200, 0x10, 0x60}, {32639, 0x99, 0x60}, {32640, 0x00, 0x70}, {65408, 0x00, 0x70},
  };
  for (const Case& c : cases) {
    TestMachine t;
    CpuWrite(t, 0xFF42, kSwrun);
    Osc1Ticks(t, c.ticks);
    EXPECT_EQ(t.Sfr(0xFF43), c.counter) << c.ticks << " ticks";
    EXPECT_EQ(t.Sfr(0xFF24), c.flags) << c.ticks << " ticks";
  }
}

TEST(StopwatchTest, Fsw1ComesEverySecondAfterTheFirst) {
  TestMachine t;
  CpuWrite(t, 0xFF42, kSwrun);
  // The first second is 128 ticks short, as it ends on step 255. From there to the next step 255
  // is a full 256 * 128 = 32768 ticks.
  Osc1Ticks(t, 32640);
  for (int second = 0; second < 2; ++second) {
    t.Sfr(0xFF24) = 0;
    Osc1Ticks(t, 32767);
    EXPECT_EQ(t.Sfr(0xFF24) & kFsw1, 0);
    Osc1Ticks(t, 1);
    EXPECT_EQ(t.Sfr(0xFF24) & kFsw1, kFsw1);
    EXPECT_EQ(t.Sfr(0xFF43), 0x00);
  }
}

TEST(StopwatchTest, ARepeatedFlagRequestsOnlyOnce) {
  TestMachine t;
  CpuWrite(t, 0xFF20, 0x04);  // stopwatch priority 1
  CpuWrite(t, 0xFF22, 0x40);  // ESW100
  CpuWrite(t, 0xFF42, kSwrun);
  Osc1Ticks(t, 256);
  ASSERT_EQ(PendingPriority(t.state(), kVectorStopwatch100), 1);
  // Priority 0 withdraws the request but leaves the flag set. A new request needs the flag to go
  // from clear to set, so the next hundredth must not bring one.
  RequestInterrupt(t.state().cpu, kVectorStopwatch100, 0);
  Osc1Ticks(t, 384);  // the next hundredth, FSW100 still set
  EXPECT_EQ(t.Sfr(0xFF43), 0x02);
  EXPECT_EQ(PendingPriority(t.state(), kVectorStopwatch100), 0);
}

TEST(StopwatchTest, DigitsCarryFrom99AndFromWindowValuesAbove9) {
  struct Case {
    uint8_t before;
    uint8_t after;
    uint8_t flags;
  };
  // A digit of 9 or more goes to 0 and carries. 0xF5 only steps its low digit, so the odd high
  // digit stays; 0xF9 carries into it and clears both.
  const Case cases[] = {
      {0x99, 0x00, 0x70}, {0x09, 0x10, 0x60}, {0x0F, 0x10, 0x60},
      {0xF5, 0xF6, 0x40}, {0xF9, 0x00, 0x70},
  };
  for (const Case& c : cases) {
    TestMachine t;
    CpuWrite(t, 0xFF42, kSwrun);
    t.Sfr(0xFF43) = c.before;
    Osc1Ticks(t, 256);
    EXPECT_EQ(t.Sfr(0xFF43), c.after) << std::hex << int(c.before);
    EXPECT_EQ(t.Sfr(0xFF24), c.flags) << std::hex << int(c.before);
  }
}

TEST(StopwatchTest, SwrstClearsCounterDividerAndStepAndKeepsTheFlags) {
  TestMachine t;
  CpuWrite(t, 0xFF42, kSwrun);
  // 25 steps and 17 ticks, so that divider and step both hold something to clear.
  Osc1Ticks(t, 3200 + 17);
  ASSERT_EQ(t.Sfr(0xFF43), 0x10);
  CpuWrite(t, 0xFF42, kSwrun | kSwrst);
  EXPECT_EQ(CpuRead(t, 0xFF42), kSwrun);
  EXPECT_EQ(t.Sfr(0xFF43), 0x00);
  EXPECT_EQ(t.state().stopwatch_divider, 0);
  EXPECT_EQ(t.state().stopwatch_step, 0);
  EXPECT_EQ(t.Sfr(0xFF24), 0x60);
  // Had the step stayed at 25, these two steps would reach 27, which is no hundredth, and the
  // counter would still be 0.
  Osc1Ticks(t, 256);  // the step pattern starts afresh
  EXPECT_EQ(t.Sfr(0xFF43), 0x01);

  CpuWrite(t, 0xFF42, kSwrst);  // reset and stop
  EXPECT_EQ(CpuRead(t, 0xFF42), 0x00);
  Osc1Ticks(t, 1000);
  EXPECT_EQ(t.Sfr(0xFF43), 0x00);
}

// Only the window or a state file leaves such a divider; FF must not wrap
// round to 0 and wait another 128 ticks.
TEST(StopwatchTest, ADividerAtOrAbove128StepsOnTheNextTick) {
  for (int divider : {0x80, 0xFF}) {
    TestMachine t;
    CpuWrite(t, 0xFF42, kSwrun);
    t.state().stopwatch_divider = static_cast<uint8_t>(divider);
    // The next step is 2, a hundredth, so the single tick also shows in the counter.
    t.state().stopwatch_step = 1;
    Osc1Ticks(t, 1);
    EXPECT_EQ(t.state().stopwatch_step, 2) << divider;
    EXPECT_EQ(t.Sfr(0xFF43), 0x01) << divider;
    EXPECT_EQ(t.state().stopwatch_divider, 0) << divider;
  }
}

TEST(StopwatchTest, MachineResetKeepsDividerAndStep) {
  TestMachine t;
  t.state().stopwatch_divider = 100;
  t.state().stopwatch_step = 200;
  t.Sfr(0xFF43) = 0x42;
  t.machine().ResetMachine();
  EXPECT_EQ(t.state().stopwatch_divider, 100);
  EXPECT_EQ(t.state().stopwatch_step, 200);
  EXPECT_EQ(t.Sfr(0xFF43), 0x00);
  // The reset must neither lose nor double the write callback on 0xFF42.
  EXPECT_EQ(t.machine().bus().CallbackCount(kCallbackWrite, 0x42), 1);
}

TEST(StopwatchTest, AtHighSpeedItCountsOncePer61SchedulerTicks) {
  TestMachine t;
  CpuWrite(t, 0xFF42, kSwrun);
  // Bit 3 selects the high speed, where 61 scheduler ticks make one OSC1 tick. The first hundredth
  // then needs 61 * 256 = 15616, and one tick less must not count.
  t.Sfr(0xFF02) |= 0x08;
  t.Ticks(61 * 256 - 1);
  EXPECT_EQ(t.Sfr(0xFF43), 0x00);
  t.Ticks(1);
  EXPECT_EQ(t.Sfr(0xFF43), 0x01);
}

}  // namespace
}  // namespace orvane
