// Small watch programs that use the devices the way the firmware does, run
// on the machine by the run loop.
#include <gtest/gtest.h>

#include "devices/eeprom/serial_eeprom.h"
#include "devices/ports/ports.h"
#include "tests/devices/program_fixture.h"
#include "tests/support/eeprom_driver.h"

namespace orvane {
namespace {

using testing::FirmwareTest;

// A vector's table entry lies at twice its number, so vector 17 is at 0x22. The handler must
// acknowledge FMT1 before RETE, or the request would still stand and be taken again.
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
  // The timer starts a few instructions into the run, so the first second cannot be complete at
  // 999 ms. After 5499 ms in all, five have passed and the sixth has not.
  RunMs(999);
  EXPECT_EQ(t_.Ram(0xF000), 0);
  RunMs(4500);
  EXPECT_EQ(t_.Ram(0xF000), 5);
  // The CPU is back in HALT, so the handler returned to the idle loop and was not entered again.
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
  // Gives the program time to set the priority and enable and reach HALT before the key changes.
  RunMs(5);
  Press(kLineMode);
  RunMs(5);
  EXPECT_EQ(t_.Ram(0xF000), 1);
  Release(kLineMode);
  RunMs(5);
  EXPECT_EQ(t_.Ram(0xF000), 1);
  // A second count needs both a new press edge and the handler's acknowledge of the first one; a
  // flag left set could not show a new press.
  Press(kLineMode);
  RunMs(5);
  EXPECT_EQ(t_.Ram(0xF000), 2);
}

// START/SPLIT starts the chronograph; STOP/RESET stops it, and once stopped
// sets it back to zero with SWRST. Whole seconds are counted from the 1 Hz
// stopwatch interrupt.
TEST_F(FirmwareTest, ChronographCountsWithSwrunAndResetsWithSwrst) {
  // One handler serves both buttons, since they share vector 6, and tells them apart by reading
  // the key levels at 0xFF54. START is tested first, so it wins if both are held. The stopwatch
  // handler can write 0x00 to 0xFF24 because only the 1 Hz source is enabled.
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
  // The hundredths are in BCD, so 54 reads as 0x54: 652 steps are 2 * 256 + 140, and 140 / 256 s
  // is 0.547 s.
  EXPECT_EQ(t_.Sfr(0xFF43), 0x54);

  // The first STOP click finds SWRUN set and only clears it, so the count and the hundredths must
  // hold still while time goes on.
  Click(kLineStop);
  uint8_t stopped_at = t_.Sfr(0xFF43);
  RunMs(1500);
  EXPECT_EQ(t_.Ram(0xF000), 2);
  EXPECT_EQ(t_.Sfr(0xFF43), stopped_at);
  EXPECT_EQ(t_.Sfr(0xFF42), 0x00);

  // The second STOP click finds SWRUN clear and takes the reset branch. The step and divider must
  // go to 0 as well, or the next run would start with a hidden fraction.
  Click(kLineStop);
  EXPECT_EQ(t_.Ram(0xF000), 0);
  EXPECT_EQ(t_.Sfr(0xFF43), 0x00);
  EXPECT_EQ(t_.state().stopwatch_step, 0);
  EXPECT_EQ(t_.state().stopwatch_divider, 0);

  Click(kLineStart);
  // The click itself runs about 50 ms after the press, as the 2.55 s above shows, so 950 ms more
  // bring the new run to its first whole second.
  RunMs(950);
  EXPECT_EQ(t_.Ram(0xF000), 1);
  EXPECT_EQ(t_.Sfr(0xFF42), 0x01);
}


TEST_F(FirmwareTest, EepromDriverWritesSequentiallyAndReadsBackAtRandom) {
  t_.LoadProgram(testing::EepromDriverProgram());
  t_.RunUntilPc(t_.Symbol("done"));
  const uint8_t message[] = {0x12, 0x34, 0x56, 0x78, 0x9A};
  const uint8_t* eeprom = t_.state().eeprom;
  // Two bytes fit below the top address 0x7FFF and the other three carry on from 0x0000, so the
  // address must wrap at the end of the memory.
  EXPECT_EQ(eeprom[0x7FFE], 0x12);
  EXPECT_EQ(eeprom[0x7FFF], 0x34);
  EXPECT_EQ(eeprom[0x0000], 0x56);
  EXPECT_EQ(eeprom[0x0001], 0x78);
  EXPECT_EQ(eeprom[0x0002], 0x9A);
  // Still 0xFF: nothing was written past the fifth byte.
  EXPECT_EQ(eeprom[0x0003], 0xFF);
  EXPECT_EQ(t_.Ram(0xF000), 0) << "missing acknowledges";
  for (int i = 0; i < 5; ++i) EXPECT_EQ(t_.Ram(0xF010 + i), message[i]) << i;
  EXPECT_EQ(t_.state().eeprom_engine.state, kEepromIdle);
}

// A probe for a second chip on the bus, then a byte write, with an
// open-drain driver as the demo firmware has: P00's latch holds 0, so making
// the pin an output pulls the data line low and making it an input lets go.
// Each byte's acknowledge bit (0 = acknowledged) is kept at 0xF000 onwards.
TEST_F(FirmwareTest, AProbeOfAnotherChipIsNotAcknowledgedAndTheBusStaysUsable) {
  // Each send shifts a byte out from its top bit, then gives a ninth clock with the data line
  // released. The acknowledge is read from 0xFF62 while that clock is high, before the clock
  // drops. Data changes only while the clock is low, except in the start and stop routines, where
  // a change under a high clock is the signal itself.
  t_.LoadProgram(R"(
acks    .equ 0xF000
        .org 0
        .dw start
        .org 0x100
start:  LD SP, 0xF800
        LD BR, 0xFF
        LD IY, acks
        LD [BR:0x62], 0xFE      ; latch 0: an output pulls the line low
        OR [BR:0x75], 0x01      ; EEPROM power on
        CARL i2c_start          ; is there a chip at address 1?
        LD A, 0xA2
        CARL i2c_send
        CARL i2c_stop
        CARL i2c_start          ; byte write of 0x5A at 0x0010
        LD A, 0xA0
        CARL i2c_send
        LD A, 0x00
        CARL i2c_send
        LD A, 0x10
        CARL i2c_send
        LD A, 0x5A
        CARL i2c_send
        CARL i2c_stop
done:   JRS done

i2c_start:
        AND [BR:0x60], 0xFE     ; data released
        OR [BR:0x74], 0x04      ; clock high
        OR [BR:0x60], 0x01      ; data low: START
        AND [BR:0x74], 0xFB
        RET

i2c_stop:
        OR [BR:0x60], 0x01      ; data low while the clock is low
        OR [BR:0x74], 0x04
        AND [BR:0x60], 0xFE     ; data released: STOP
        RET

i2c_send:
        LD B, 8
@bit:   SLA A
        JRS C, @one
        OR [BR:0x60], 0x01
        JRS @clock
@one:   AND [BR:0x60], 0xFE
@clock: OR [BR:0x74], 0x04
        AND [BR:0x74], 0xFB
        DJR NZ, @bit
        AND [BR:0x60], 0xFE     ; released: the chip may acknowledge
        OR [BR:0x74], 0x04
        LD A, [BR:0x62]
        AND [BR:0x74], 0xFB
        AND A, 0x01
        LD [IY], A
        INC IY
        RET
)");
  t_.RunUntilPc(t_.Symbol("done"));
  // One entry per byte sent: 0xA2 selects chip address 1, which nobody answers, then 0xA0, the two
  // address bytes and the data are each acknowledged with 0.
  const uint8_t acks[] = {1, 0, 0, 0, 0};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(t_.Ram(0xF000 + i), acks[i]) << "byte " << i;
  // The write after the failed probe reached its cell, so the chip noticed the new START although
  // it had not been selected before.
  EXPECT_EQ(t_.state().eeprom[0x0010], 0x5A);
  EXPECT_EQ(t_.state().eeprom_engine.state, kEepromIdle);
  EXPECT_EQ(t_.state().p0_external & 0x01, 0x01);  // the chip holds nothing
}

}  // namespace
}  // namespace orvane
