// The OSC1 devices run many ticks in one call exactly as tick by tick, and
// say truly when they next change the interrupt requests.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "core/emulated_time.h"
#include "devices/buzzer/buzzer.h"
#include "devices/clock_timer/clock_timer.h"
#include "devices/stopwatch/stopwatch.h"
#include "machine/machine.h"
#include "tests/support/test_machine.h"

namespace orvane {
namespace {

using testing::TestMachine;

// A device state drawn at random, odd values a state file could carry
// included, with its registers and the interrupt controller's.
void Scramble(StateBlock& s, std::mt19937& random) {
  auto byte = [&] { return static_cast<uint8_t>(random()); };
  s.sfr[0x20] = byte();
  s.sfr[0x22] = byte() & 0x7F;
  s.sfr[0x24] = byte() & 0x7F;
  s.sfr[0x40] = byte() & 0x7D;
  s.sfr[0x41] = byte();
  s.sfr[0x42] = byte() & 0x01;
  s.sfr[0x43] = random() % 4 == 0 ? byte() : static_cast<uint8_t>((random() % 10) << 4 | random() % 10);
  s.sfr[0x44] = byte() & 0x3B;
  s.sfr[0x45] = byte() & 0x77;
  s.sfr[0x78] = byte() & 0x03;
  s.clock_timer_divider = random() % 3 == 0 ? byte() : byte() & 0x7F;
  s.stopwatch_divider = random() % 3 == 0 ? byte() : byte() & 0x7F;
  s.stopwatch_step = byte();
  auto counter = [&](int range) {
    return random() % 8 == 0 ? static_cast<int32_t>(random()) : static_cast<int32_t>(random() % range);
  };
  s.buzzer_period_counter = counter(28);
  s.buzzer_envelope_divider = counter(128);
  s.buzzer_shot_counter = counter(32);
}

const int64_t kCounts[] = {0, 1, 2, 3, 127, 128, 129, 255, 1000, 4096, 32768, 70001};

TEST(Osc1AdvanceTest, TimersAdvancedAtOnceEqualTickByTick) {
  std::mt19937 random(16);
  for (int round = 0; round < 300; ++round) {
    TestMachine one, many;
    Scramble(one.state(), random);
    many.state() = one.state();
    int64_t ticks = kCounts[round % std::size(kCounts)] + (round / 24) * 37;
    for (int64_t i = 0; i < ticks; ++i) {
      one.machine().clock_timer().Tick(kClockOsc1);
      one.machine().stopwatch().Tick(kClockOsc1);
    }
    many.machine().clock_timer().AdvanceOsc1(ticks);
    many.machine().stopwatch().AdvanceOsc1(ticks);
    ASSERT_EQ(std::memcmp(&one.state(), &many.state(), sizeof(StateBlock)), 0)
        << "round " << round << ", " << ticks << " ticks";
  }
}

TEST(Osc1AdvanceTest, TimersTellTheTickOfTheirNextRequestChange) {
  std::mt19937 random(61);
  for (int round = 0; round < 300; ++round) {
    TestMachine t;
    Scramble(t.state(), random);
    t.state().sfr[0x20] |= 0x05;  // both timers at priority 1 at least, so a recomputation shows
    for (int device = 0; device < 2; ++device) {
      TestMachine run;
      run.state() = t.state();
      auto tick = [&] {
        if (device == 0) {
          run.machine().clock_timer().Tick(kClockOsc1);
        } else {
          run.machine().stopwatch().Tick(kClockOsc1);
        }
      };
      int64_t told = device == 0 ? run.machine().clock_timer().Osc1TicksToRequestChange()
                                 : run.machine().stopwatch().Osc1TicksToRequestChange();
      // Requests as a recomputation would leave them: clear them first, so the
      // first recomputation that sets one shows in the words.
      std::memset(run.state().cpu.pending, 0, sizeof run.state().cpu.pending);
      int64_t seen = 0;
      const int64_t give_up = 70000;
      while (seen < give_up) {
        ++seen;
        tick();
        if (run.state().cpu.pending[0] != 0) break;
      }
      bool changed = run.state().cpu.pending[0] != 0;
      SCOPED_TRACE(::testing::Message() << "round " << round << " device " << device);
      if (changed) {
        // Never later than the change; exact unless it is a horizon to ask again from.
        EXPECT_LE(told, seen);
        if (device == 0) {
          EXPECT_EQ(told, seen);
        }
      } else if (device == 0) {
        EXPECT_EQ(told, kNoDeviceEvent);
      }
    }
  }
}

TEST(Osc1AdvanceTest, BuzzerAdvancedAtOnceRecordsTheSameChanges) {
  std::mt19937 random(44);
  for (int round = 0; round < 300; ++round) {
    TestMachine one, many;
    Scramble(one.state(), random);
    if (round % 3 == 0) one.state().sfr[0x44] |= 0x01;  // mostly sounding
    many.state() = one.state();
    int64_t ticks = kCounts[round % std::size(kCounts)] + (round / 24) * 37;
    const bool high = round % 2 == 1;
    Osc1Times times{12.5 + round, high ? kHighSpeedTickMs : kLowSpeedTickMs, round % 61,
                    high ? 61 : 1};
    for (int64_t i = 0; i < ticks; ++i) {
      one.state().time_ms = times.At(i);
      one.machine().buzzer().Tick(kClockOsc1);
    }
    one.state().time_ms = many.state().time_ms;
    many.machine().buzzer().AdvanceOsc1(ticks, times);
    SCOPED_TRACE(::testing::Message() << "round " << round << ", " << ticks << " ticks");
    ASSERT_EQ(std::memcmp(&one.state(), &many.state(), sizeof(StateBlock)), 0);
    BuzzerEventQueue& a = one.machine().buzzer().events();
    BuzzerEventQueue& b = many.machine().buzzer().events();
    ASSERT_EQ(a.Size(), b.Size());
    auto wa = a.Pending(), wb = b.Pending();
    for (uint32_t i = wa.begin, j = wb.begin; i != wa.end; i = a.Next(i), j = b.Next(j)) {
      ASSERT_EQ(a.At(i).time_ms, b.At(j).time_ms);
      ASSERT_EQ(a.At(i).level, b.At(j).level);
    }
  }
}

}  // namespace
}  // namespace orvane
