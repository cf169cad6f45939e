#include "devices/buzzer/buzzer.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/devices/device_test_util.h"

namespace orvane {
namespace {

using testing::CpuRead;
using testing::CpuWrite;
using testing::TestMachine;

int Output(TestMachine& t) { return t.Sfr(0xFF78) & 1; }

// The output over the given OSC1 ticks, one character per tick.
std::string Trace(TestMachine& t, int ticks) {
  // The tick comes before the sample, so character i shows the level after i+1 ticks and the level
  // before the first tick is not in the string.
  std::string trace;
  for (int i = 0; i < ticks; ++i) {
    t.machine().buzzer().Tick(kClockOsc1);
    trace += Output(t) != 0 ? 'H' : '.';
  }
  return trace;
}

TEST(BuzzerTest, WaveShapes) {
  struct Case {
    uint8_t tone;  // 0xFF45: duty << 4 | code
    const char* period;
  };
  // Each trace starts just after a period boundary, so it ends on the tick
  // that brings the output low for the next period.
  const Case cases[] = {
      {0x00, "...HHHH."},                      // high 4 of 8: a 4096 Hz square wave
      {0x70, "........"},                      // code 0 at duty 7: silence
      {0x01, ".....HHHH."},                    // period 10, high 8/2
      {0x32, ".......HHHH."},                  // period 12, high (12-3)/2
      {0x74, "..............H."},              // high 1 tick in 16
      {0x07, "...............HHHHHHHHHHHH."},  // period 28, high 12, not halved
  };
  for (const Case& c : cases) {
    TestMachine t;
    CpuWrite(t, 0xFF45, c.tone);
    CpuWrite(t, 0xFF44, kBuzzerOn);
    std::string period = c.period;
    // Three periods in a row show that the counter restarts cleanly: an error of one tick at the
    // boundary would shift the second and third copies.
    EXPECT_EQ(Trace(t, static_cast<int>(period.size()) * 3), period + period + period)
        << std::hex << int(c.tone);
  }
}

TEST(BuzzerTest, TheEnvelopeRaisesTheDutyOncePerStepUpTo7) {
  TestMachine t;
  CpuWrite(t, 0xFF45, 0x04);
  CpuWrite(t, 0xFF44, kBuzzerOn | kEnvelopeOn);
  // A step lasts 128 ticks, so the duty in the high nibble is unchanged after 127 and goes from 0
  // to 1 on the next, while the tone code 4 stays.
  Trace(t, 127);
  EXPECT_EQ(t.Sfr(0xFF45), 0x04);
  Trace(t, 1);
  EXPECT_EQ(t.Sfr(0xFF45), 0x14);
  // 896 is 7 * 128, the step that reaches duty 7. The 1280 ticks after it are ten more steps,
  // which must neither wrap the duty nor carry out of its nibble.
  Trace(t, 896 - 128);
  EXPECT_EQ(t.Sfr(0xFF45), 0x74);
  Trace(t, 1280);
  EXPECT_EQ(t.Sfr(0xFF45), 0x74);
  // The envelope reset puts the duty back to 0 and is stored as 0.
  CpuWrite(t, 0xFF44, kBuzzerOn | kEnvelopeOn | kEnvelopeReset);
  EXPECT_EQ(t.Sfr(0xFF45), 0x04);
  EXPECT_EQ(CpuRead(t, 0xFF44), kBuzzerOn | kEnvelopeOn);
}

TEST(BuzzerTest, OneShotsEndByThemselves) {
  struct Case {
    uint8_t control;
    int steps;
  };
  for (const Case& c : {Case{kOneShot | kEnvelopeReset, 8}, Case{kOneShot | kLongShot, 32}}) {
    TestMachine t;
    CpuWrite(t, 0xFF45, 0x50);
    CpuWrite(t, 0xFF44, c.control);
    EXPECT_EQ(t.Sfr(0xFF45), (c.control & kEnvelopeReset) != 0 ? 0x00 : 0x50);
    // The second shot checks that the length counter is loaded afresh by the write on the loop's
    // last line, with nothing left over from the first shot.
    for (int shot = 0; shot < 2; ++shot) {
      // Stops one tick short of the end, so that the next single tick must be the one that clears
      // the shot bit and brings the output low.
      std::string trace = Trace(t, c.steps * kEnvelopeStepTicks - 1);
      EXPECT_NE(trace.find('H'), std::string::npos);
      EXPECT_NE(t.Sfr(0xFF44) & kOneShot, 0);
      Trace(t, 1);
      EXPECT_EQ(t.Sfr(0xFF44) & kOneShot, 0) << "shot " << shot;
      EXPECT_EQ(Output(t), 0);
      EXPECT_EQ(Trace(t, 100), std::string(100, '.'));  // off: the generator stands still
      CpuWrite(t, 0xFF44, kOneShot | (c.control & kLongShot));
    }
  }
}

TEST(BuzzerTest, AWrittenZeroDoesNotStopAShotButTheStopBitDoes) {
  TestMachine t;
  CpuWrite(t, 0xFF44, kOneShot);
  Trace(t, 6);  // output high now: code 0, duty 0
  ASSERT_EQ(Output(t), 1);
  CpuWrite(t, 0xFF44, 0x00);
  EXPECT_EQ(t.Sfr(0xFF44), kOneShot);
  // The stop bit is a command and is not stored, so the register reads back 0. Unlike a shot that
  // runs out, a stopped one does not pull the output low.
  CpuWrite(t, 0xFF44, kOneShotStop);
  EXPECT_EQ(t.Sfr(0xFF44), 0x00);
  EXPECT_EQ(t.state().buzzer_shot_counter, 0);
  EXPECT_EQ(Trace(t, 20), std::string(20, 'H'));  // the level stays until the next change
}

TEST(BuzzerTest, EveryOutputChangeIsRecordedWithItsTimeUntilTheListIsFull) {
  TestMachine t;
  BuzzerEventQueue& events = t.machine().buzzer().events();
  CpuWrite(t, 0xFF44, kBuzzerOn);
  t.state().time_ms = 10.0;
  // With tone 0 the output rises on tick 4 and falls on tick 8, so each group of four ticks holds
  // one change, stamped with the time set before it.
  Trace(t, 4);
  t.state().time_ms = 12.5;
  Trace(t, 4);
  ASSERT_EQ(events.Size(), 2);
  BuzzerEventQueue::Window w = events.Pending();
  EXPECT_EQ(events.At(w.begin).time_ms, 10.0);
  EXPECT_EQ(events.At(w.begin).level, 255);
  EXPECT_EQ(events.At(BuzzerEventQueue::Next(w.begin)).time_ms, 12.5);
  EXPECT_EQ(events.At(BuzzerEventQueue::Next(w.begin)).level, 0);

  // 2100 periods make 4200 more changes, and the size must stop at the capacity.
  Trace(t, 8 * 2100);
  EXPECT_EQ(events.Size(), BuzzerEventQueue::kCapacity);
}

// Only the machine's commands that set the time back (a reset, a step back, a
// loaded state) mark the list; handing the time to the audio thread never
// does, however often, so both run paths, which hand it over at different
// moments, record the same list.
TEST(BuzzerTest, TheTimeSetBackIsMarkedByTheCommandNotByItsPublication) {
  TestMachine t;
  BuzzerEventQueue& events = t.machine().buzzer().events();
  t.state().time_ms = 40.0;
  const StateBlock earlier = [&] {
    StateBlock block = t.state();
    block.time_ms = 25.0;
    return block;
  }();
  t.machine().PublishTime();
  t.state().time_ms = 30.0;  // back, but not through a command
  t.machine().PublishTime();
  t.machine().PublishTime();
  EXPECT_EQ(events.Size(), 0);

  t.machine().ReplaceState(earlier);  // a step back
  ASSERT_EQ(events.Size(), 1);
  EXPECT_TRUE(events.At(events.Pending().begin).time_jump);
  EXPECT_EQ(events.At(events.Pending().begin).time_ms, 25.0);
  t.machine().ReplaceState(t.state());  // the same time: no jump
  t.machine().ResetMachine();           // from 25 ms to 0
  EXPECT_EQ(events.Size(), 2);
  t.machine().ResetMachine();  // already at 0
  EXPECT_EQ(events.Size(), 2);
}

TEST(BuzzerTest, CountersFromAStateFileEndTheirStepAtOnce) {
  TestMachine t;
  CpuWrite(t, 0xFF44, kBuzzerOn | kOneShot);
  // None of these values arises in normal counting. Each must count as past its limit, or a loaded
  // state could leave the buzzer stuck for a very long time.
  t.state().buzzer_envelope_divider = -7;
  t.state().buzzer_shot_counter = 1000;
  t.state().buzzer_period_counter = 0x7FFFFFFF;
  Trace(t, 1);
  EXPECT_EQ(t.Sfr(0xFF44) & kOneShot, 0);
  EXPECT_EQ(t.state().buzzer_shot_counter, 0);
  EXPECT_EQ(t.state().buzzer_envelope_divider, 0);
  // kBuzzerOn is still set after the shot has ended, so the generator runs on this tick and takes
  // the oversized period counter back to 0.
  Trace(t, 1);
  EXPECT_EQ(t.state().buzzer_period_counter, 0);
}

TEST(BuzzerTest, IgnoresOtherClocksAndResetClearsTheCounters) {
  TestMachine t;
  CpuWrite(t, 0xFF44, kBuzzerOn);
  t.machine().buzzer().Tick(kClockCpu);
  t.machine().buzzer().Tick(kClockOsc3);
  EXPECT_EQ(t.state().buzzer_period_counter, 0);
  Trace(t, 3);
  t.machine().ResetMachine();
  EXPECT_EQ(t.state().buzzer_period_counter, 0);
  EXPECT_EQ(t.state().buzzer_envelope_divider, 0);
  EXPECT_EQ(t.Sfr(0xFF78), 0x02);
  EXPECT_EQ(t.machine().bus().CallbackCount(kCallbackWrite, 0x44), 1);
}

}  // namespace
}  // namespace orvane
