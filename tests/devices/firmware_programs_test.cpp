// Small watch programs that use the devices the way the firmware does, run
// on the machine by the run loop.
#include <gtest/gtest.h>

#include <string>

#include "machine/run_control.h"
#include "machine/run_host.h"
#include "devices/eeprom/serial_eeprom.h"
#include "devices/ports/ports.h"
#include "tests/devices/device_test_util.h"
#include "tests/support/eeprom_driver.h"

namespace orvane {
namespace {

using testing::TestMachine;

class FirmwareTest : public ::testing::Test {
 protected:
  FirmwareTest() { run_.SetRealTime(false); }

  // Runs for ms more milliseconds of emulated time.
  void RunMs(double ms) {
    run_.SetTimeLimit(t_.state().time_ms + ms);
    run_.RunUntil(RunMode::kUntil, kNoStopAddress);
    for (const std::string& e : t_.messages().errors) ADD_FAILURE() << e;
  }
  void Press(int line) { t_.machine().ports().SetInputLine(line, 0); }
  void Release(int line) { t_.machine().ports().SetInputLine(line, 1); }
  // A button held down for 50 ms, long enough for the handler to see it.
  void Click(int line) {
    Press(line);
    RunMs(50);
    Release(line);
  }

  TestMachine t_;
  HeadlessRunHost host_;
  RunControl run_{t_.machine(), host_, t_.messages()};
};

TEST_F(FirmwareTest, OneHertzClockTimerInterruptCountsSeconds) {
  t_.LoadProgram(R"(
seconds .equ 0xF000
        .org 0
        .dw start
        .org 0x22               ; vector 17: clock timer 1 Hz
        .dw on_second
        .org 0x100
start:  LD SP, 0xF800
        LD BR, 0xFF
        LD [BR:0x20], 0x01      ; clock timer priority 1
        LD [BR:0x22], 0x01      ; EMT1
        LD [BR:0x40], 0x03      ; TMRST and TMRUN
        AND SC, 0x3F            ; interrupt level 0
idle:   HALT
        JRS idle
on_second:
        LD [BR:0x24], 0x01      ; acknowledge FMT1
        LD HL, seconds
        INC [HL]
        RETE
)");
  RunMs(999);
  EXPECT_EQ(t_.Ram(0xF000), 0);
  RunMs(4500);
  EXPECT_EQ(t_.Ram(0xF000), 5);
  EXPECT_EQ(t_.state().cpu.halted, 1);
}

TEST_F(FirmwareTest, ModeButtonInterruptsOnPressAndNotOnRelease) {
  t_.LoadProgram(R"(
presses .equ 0xF000
        .org 0
        .dw start
        .org 0x0C               ; vector 6: K04-K07
        .dw on_key
        .org 0x100
start:  LD SP, 0xF800
        LD BR, 0xFF
        LD [BR:0x20], 0x40      ; K0 priority 1
        LD [BR:0x23], 0x10      ; K04-K07 enabled
        AND SC, 0x3F
idle:   HALT
        JRS idle
on_key: LD [BR:0x25], 0x10      ; acknowledge K04-K07
        LD HL, presses
        INC [HL]
        RETE
)");
  RunMs(5);
  Press(kLineMode);
  RunMs(5);
  EXPECT_EQ(t_.Ram(0xF000), 1);
  Release(kLineMode);
  RunMs(5);
  EXPECT_EQ(t_.Ram(0xF000), 1);
  Press(kLineMode);
  RunMs(5);
  EXPECT_EQ(t_.Ram(0xF000), 2);
}

// START/SPLIT starts the chronograph; STOP/RESET stops it, and once stopped
// sets it back to zero with SWRST. Whole seconds are counted from the 1 Hz
// stopwatch interrupt.
TEST_F(FirmwareTest, ChronographCountsWithSwrunAndResetsWithSwrst) {
  t_.LoadProgram(R"(
seconds .equ 0xF000
        .org 0
        .dw start
        .org 0x0C               ; vector 6: K04-K07
        .dw on_key
        .org 0x1A               ; vector 13: stopwatch 1 Hz
        .dw on_second
        .org 0x100
start:  LD SP, 0xF800
        LD BR, 0xFF
        LD [BR:0x20], 0x44      ; K0 priority 1, stopwatch priority 1
        LD [BR:0x23], 0x10      ; K04-K07 enabled
        LD [BR:0x22], 0x10      ; ESW1
        LD [BR:0x42], 0x02      ; SWRST: from 00, stopped
        AND SC, 0x3F
idle:   HALT
        JRS idle

on_second:
        LD [BR:0x24], 0x00      ; acknowledge the stopwatch flags
        LD HL, seconds
        INC [HL]
        RETE

on_key: LD [BR:0x25], 0x10      ; acknowledge K04-K07
        BIT [BR:0x54], 0x40     ; START/SPLIT held down?
        JRS NZ, @stop
        OR [BR:0x42], 0x01      ; SWRUN
        RETE
@stop:  BIT [BR:0x54], 0x20     ; STOP/RESET held down?
        JRS NZ, @done
        BIT [BR:0x42], 0x01
        JRS Z, @reset
        AND [BR:0x42], 0xFE     ; running: stop
        RETE
@reset: LD [BR:0x42], 0x02      ; stopped: back to zero
        LD HL, seconds
        LD [HL], 0
@done:  RETE
)");
  RunMs(10);
  Click(kLineStart);
  RunMs(2500);
  // 2.55 s after the press: 652 steps of 1/256 s, 2 s and 54 hundredths.
  EXPECT_EQ(t_.Ram(0xF000), 2);
  EXPECT_EQ(t_.Sfr(0xFF43), 0x54);

  Click(kLineStop);
  uint8_t stopped_at = t_.Sfr(0xFF43);
  RunMs(1500);
  EXPECT_EQ(t_.Ram(0xF000), 2);
  EXPECT_EQ(t_.Sfr(0xFF43), stopped_at);
  EXPECT_EQ(t_.Sfr(0xFF42), 0x00);

  Click(kLineStop);
  EXPECT_EQ(t_.Ram(0xF000), 0);
  EXPECT_EQ(t_.Sfr(0xFF43), 0x00);
  EXPECT_EQ(t_.state().stopwatch_step, 0);
  EXPECT_EQ(t_.state().stopwatch_divider, 0);

  Click(kLineStart);
  RunMs(950);
  EXPECT_EQ(t_.Ram(0xF000), 1);
  EXPECT_EQ(t_.Sfr(0xFF42), 0x01);
}


TEST_F(FirmwareTest, EepromDriverWritesSequentiallyAndReadsBackAtRandom) {
  t_.LoadProgram(testing::EepromDriverProgram());
  t_.RunUntilPc(t_.Symbol("done"));
  const uint8_t message[] = {0x12, 0x34, 0x56, 0x78, 0x9A};
  const uint8_t* eeprom = t_.state().eeprom;
  EXPECT_EQ(eeprom[0x7FFE], 0x12);
  EXPECT_EQ(eeprom[0x7FFF], 0x34);
  EXPECT_EQ(eeprom[0x0000], 0x56);
  EXPECT_EQ(eeprom[0x0001], 0x78);
  EXPECT_EQ(eeprom[0x0002], 0x9A);
  EXPECT_EQ(eeprom[0x0003], 0xFF);
  EXPECT_EQ(t_.Ram(0xF000), 0) << "missing acknowledges";
  for (int i = 0; i < 5; ++i) EXPECT_EQ(t_.Ram(0xF010 + i), message[i]) << i;
  EXPECT_EQ(t_.state().eeprom_engine.state, kEepromIdle);
}

}  // namespace
}  // namespace orvane
