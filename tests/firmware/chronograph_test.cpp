// The chronograph mode: MODE reaches it, START/SPLIT starts and stops it,
// STOP/RESET stops it and sets it back to zero, and the stopped time is kept
// in the EEPROM and read back from there.
#include "devices/eeprom/serial_eeprom.h"
#include "tests/firmware/demo_watch.h"

namespace orvane::testing {
namespace {

constexpr int kStopwatchControl = 0xFF42;
constexpr int kStopwatchCount = 0xFF43;
constexpr uint8_t kSwrun = 0x01;

class ChronographTest : public DemoWatchTest {
 protected:
  void EnterChronograph() {
    RunMs(300);
    Click(kLineMode);
    ASSERT_EQ(Ram(kCurrentMode), kModeChrono);
  }
  // The chronograph's digits for minutes, seconds and the stopwatch count.
  std::string ChronoDigits(uint8_t minutes, uint8_t seconds, uint8_t hundredths) {
    char text[7];
    std::snprintf(text, sizeof text, "%02X%02X%02X", minutes, seconds, hundredths);
    return text;
  }
};

const char kChronoName[] =
    "..........................................\n"
    "..........................................\n"
    "....###..#...#.####...###..#...#..###.....\n"
    "...#...#.#...#.#...#.#...#.#...#.#...#....\n"
    "...#.....#...#.#...#.#...#.##..#.#...#....\n"
    "...#.....#####.####..#...#.#.#.#.#...#....\n"
    "...#.....#...#.#.#...#...#.#..##.#...#....\n"
    "...#...#.#...#.#..#..#...#.#...#.#...#....\n"
    "....###..#...#.#...#..###..#...#..###.....\n"
    "..........................................\n"
    "..........................................\n";

const char kTimeName[] =
    "..........................................\n"
    "..........................................\n"
    ".........#####..###..#...#.#####..........\n"
    "...........#.....#...##.##.#..............\n"
    "...........#.....#...#.#.#.#..............\n"
    "...........#.....#...#.#.#.####...........\n"
    "...........#.....#...#...#.#..............\n"
    "...........#.....#...#...#.#..............\n"
    "...........#....###..#...#.#####..........\n"
    "..........................................\n"
    "..........................................\n";

TEST_F(ChronographTest, ModeSwitchesBetweenTheTwoModesAndNamesThem) {
  RunMs(300);
  EXPECT_EQ(MatrixArt(), kTimeName);
  EXPECT_FALSE(ChronoIconShown());

  Click(kLineMode);
  EXPECT_EQ(Ram(kCurrentMode), kModeChrono);
  EXPECT_EQ(Ram(kCurrentState), kChronoZero);
  EXPECT_EQ(Ram(kCurrentEvent), 0x86) << "the last event handled: MODE released";
  EXPECT_EQ(MatrixArt(), kChronoName);
  EXPECT_TRUE(ChronoIconShown());
  EXPECT_EQ(Digits(), "000000");
  EXPECT_TRUE(SeparatorsLit());

  Click(kLineMode);
  EXPECT_EQ(Ram(kCurrentMode), kModeTime);
  EXPECT_EQ(MatrixArt(), kTimeName);
  EXPECT_FALSE(ChronoIconShown());
}

// Either button stops a running chronograph; the time stopped at is on the
// face and in the EEPROM, and stays there.
TEST_F(ChronographTest, StartCountsAndAStopKeepsTheTimeInTheEeprom) {
  for (int stop_line : {kLineStart, kLineStop}) {
    SCOPED_TRACE(stop_line == kLineStart ? "START" : "STOP");
    t_.machine().ResetMachine();
    EnterChronograph();
    Press(kLineStart);
    RunMs(2550);
    EXPECT_EQ(Ram(kCurrentState), kChronoRunning);
    EXPECT_EQ(Sfr(kStopwatchControl) & kSwrun, kSwrun);
    EXPECT_EQ(Digits().substr(0, 4), "0002");
    Release(kLineStart);
    RunMs(50);

    Click(stop_line, 50, 50);
    EXPECT_EQ(Ram(kCurrentState), kChronoStopped);
    EXPECT_EQ(Sfr(kStopwatchControl) & kSwrun, 0);
    const std::string stopped = Digits();
    EXPECT_EQ(stopped, ChronoDigits(0x00, 0x02, Sfr(kStopwatchCount)));
    EXPECT_EQ(EepromRecord(),
              stopped.substr(0, 2) + " " + stopped.substr(2, 2) + " " + stopped.substr(4, 2));
    // The two-wire bus is left idle and the chip unpowered.
    EXPECT_EQ(t_.state().eeprom_engine.state, kEepromIdle);
    EXPECT_EQ(Sfr(0xFF75) & 0x01, 0) << "EEPROM power";
    EXPECT_EQ(Sfr(0xFF60) & 0x01, 0) << "P00 released";
    RunMs(1500);
    EXPECT_EQ(Digits(), stopped);
  }
}

TEST_F(ChronographTest, KeepsRunningWhileTheTimeOfDayIsShown) {
  EnterChronograph();
  Click(kLineStart);
  Click(kLineMode);
  EXPECT_TRUE(ChronoIconShown()) << "the running chronograph's picture on the time face";
  RunMs(3000);
  Click(kLineMode);
  EXPECT_EQ(Ram(kCurrentState), kChronoRunning);
  EXPECT_EQ(Digits().substr(0, 4), "0003");
}

// The record is read back on entering the mode: a time put into the EEPROM
// while the watch shows the time of day is what the chronograph shows next,
// and it counts on from there.
TEST_F(ChronographTest, StoppedTimeComesBackFromTheEeprom) {
  EnterChronograph();
  Click(kLineStart);
  RunMs(1000);
  Click(kLineStart);
  Click(kLineMode);
  WriteEepromRecord(0x12, 0x34, 0x56);
  Click(kLineMode);
  EXPECT_EQ(Ram(kCurrentState), kChronoStopped);
  EXPECT_EQ(Digits(), "123456");

  Press(kLineStart);
  RunMs(1000);
  EXPECT_EQ(Ram(kCurrentState), kChronoRunning);
  EXPECT_EQ(Digits().substr(0, 4), "1235");
}

// A machine reset erases the EEPROM to FF, and the EEPROM window can leave
// anything there: only a time in packed BCD is taken.
TEST_F(ChronographTest, RecordThatIsNotATimeLeavesTheChronographAtZero) {
  struct Case {
    uint8_t minutes, seconds, hundredths;
    const char* shown;
    int state;
  };
  const Case cases[] = {
      {0xFF, 0xFF, 0xFF, "000000", kChronoZero},    {0x01, 0x60, 0x00, "000000", kChronoZero},
      {0x0A, 0x00, 0x00, "000000", kChronoZero},    {0x00, 0x00, 0x9A, "000000", kChronoZero},
      {0x99, 0x59, 0x99, "995999", kChronoStopped},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    t_.machine().ResetMachine();
    WriteEepromRecord(c.minutes, c.seconds, c.hundredths);
    EnterChronograph();
    EXPECT_EQ(Digits(), c.shown);
    EXPECT_EQ(Ram(kCurrentState), c.state);
  }
}

TEST_F(ChronographTest, StopResetsAStoppedChronographAndForgetsItsTime) {
  EnterChronograph();
  Click(kLineStart);
  RunMs(1200);
  Click(kLineStop);
  ASSERT_EQ(Ram(kCurrentState), kChronoStopped);

  Click(kLineStop);
  EXPECT_EQ(Ram(kCurrentState), kChronoZero);
  EXPECT_EQ(Digits(), "000000");
  EXPECT_EQ(Sfr(kStopwatchCount), 0x00);
  EXPECT_EQ(EepromRecord(), "FF FF FF");

  Click(kLineMode);
  Click(kLineMode);
  EXPECT_EQ(Digits(), "000000");
  Click(kLineStop);
  EXPECT_EQ(Ram(kCurrentState), kChronoZero) << "STOP at zero does nothing";
}

// The chronograph counts 99 minutes, then starts again from zero.
TEST_F(ChronographTest, MinutesRollOverAfterNinetyNine) {
  WriteEepromRecord(0x99, 0x59, 0x95);
  EnterChronograph();
  ASSERT_EQ(Digits(), "995995");
  Click(kLineStart, 50, 50);
  EXPECT_EQ(Digits().substr(0, 4), "0000");
}

// A button pressed together with MODE goes to the mode MODE enters, after it
// has been entered.
TEST_F(ChronographTest, StartPressedWithModeStartsTheChronographItEnters) {
  RunMs(300);
  Press(kLineMode);
  Press(kLineStart);
  RunMs(100);
  Release(kLineMode);
  Release(kLineStart);
  RunMs(1200);
  EXPECT_EQ(Ram(kCurrentMode), kModeChrono);
  EXPECT_EQ(Ram(kCurrentState), kChronoRunning);
  EXPECT_EQ(MatrixArt(), kChronoName);
  EXPECT_EQ(Digits().substr(0, 4), "0001");
}

}  // namespace
}  // namespace orvane::testing
