// The time of day: kept in RAM from the clock timer's 1 Hz interrupt, picked
// up from "Set Time", and shown as HH MM SS with blinking separators.
#include <string>

#include "core/watch_time.h"
#include "tests/firmware/demo_watch.h"

namespace orvane::testing {
namespace {

class TimeOfDayTest : public DemoWatchTest {};

// Seconds of the day of a "HHMMSS" text.
int SecondsOfDay(const std::string& hhmmss) {
  return std::stoi(hhmmss.substr(0, 2)) * 3600 + std::stoi(hhmmss.substr(2, 2)) * 60 +
         std::stoi(hhmmss.substr(4, 2));
}

// Within one second either way (the second in progress), across midnight too.
void ExpectAbout(const std::string& expected, const std::string& actual) {
  int difference = (SecondsOfDay(actual) - SecondsOfDay(expected) + 86400) % 86400;
  EXPECT_TRUE(difference <= 1 || difference == 86399) << actual << " for " << expected;
}

TEST_F(TimeOfDayTest, SetTimeIsPickedUpAndCountedOnTheFace) {
  RunMs(1000);
  SetWatchTime(t_.state(), 12, 34, 56);
  RunMs(5000);
  ExpectAbout("123501", RamTimeDigits());
  EXPECT_EQ(Digits(), RamTimeDigits());
  EXPECT_EQ(Ram(kCurrentMode), kModeTime);
  EXPECT_EQ(Ram(kCurrentState), 0);
}

// Values as the memory window could leave them, not only as Set Time writes
// them: anything out of range rolls over like the last valid value.
TEST_F(TimeOfDayTest, RollsOverInPackedBcd) {
  struct Case {
    uint8_t hours, minutes, seconds;
    const char* after_five_seconds;
  };
  const Case cases[] = {
      {0x09, 0x59, 0x58, "100003"},
      {0x23, 0x59, 0x57, "000002"},
      {0x12, 0x09, 0x59, "121004"},
      {0x29, 0x59, 0x5A, "000004"},  // hours, minutes and seconds all past their ends
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.after_five_seconds);
    t_.machine().ResetMachine();
    RunMs(1000);
    PokeRam(kTodHours, c.hours);
    PokeRam(kTodMinutes, c.minutes);
    PokeRam(kTodSeconds, c.seconds);
    RunMs(5000);
    ExpectAbout(c.after_five_seconds, RamTimeDigits());
    EXPECT_EQ(Digits(), RamTimeDigits());
  }
}

// The running chronograph wakes the watch at every hundredth, and its flags
// share a register with the clock timer's: no second of the time of day is
// lost to them.
TEST_F(TimeOfDayTest, KeepsEverySecondWhileTheChronographRuns) {
  RunMs(300);
  Click(kLineMode);
  SetWatchTime(t_.state(), 0, 0, 0);
  Press(kLineStart);
  RunMs(60000);
  EXPECT_EQ(RamTimeDigits(), "000100");
  const std::string chrono = Digits();
  const int seconds = std::stoi(chrono.substr(0, 2)) * 60 + std::stoi(chrono.substr(2, 2));
  EXPECT_TRUE(seconds == 59 || seconds == 60) << chrono;
}

TEST_F(TimeOfDayTest, SeparatorsAreLitInTheFirstHalfOfEachSecond) {
  RunMs(2250);
  for (int half = 0; half < 6; ++half) {
    EXPECT_EQ(SeparatorsLit(), half % 2 == 0) << "at " << t_.state().time_ms << " ms";
    RunMs(500);
  }
}

TEST_F(TimeOfDayTest, WorksAtHighSpeedAndSleepsAtLowSpeed) {
  RunMs(3300);
  EXPECT_GT(run_.high_speed_ticks(), 0u);
  EXPECT_GT(run_.low_speed_ticks(), 0u);
  EXPECT_EQ(t_.state().cpu.halted, 1);
  EXPECT_EQ(Sfr(0xFF02) & 0x08, 0) << "asleep at high speed";
}

}  // namespace
}  // namespace orvane::testing
