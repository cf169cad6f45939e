// Watch programs that disable, acknowledge or re-prioritise an interrupt
// source while its request is masked, then lower the interrupt level: the
// handler runs exactly when the source still asks for it.
#include <gtest/gtest.h>

#include "devices/ports/ports.h"
#include "tests/devices/program_fixture.h"

namespace orvane {
namespace {

using testing::FirmwareTest;

// FSW100 is raised while the level masks it; the program then stops the
// stopwatch, disables it and lowers the level. A disabled source asks for
// nothing, so the handler (which acknowledges nothing) is never entered.
TEST_F(FirmwareTest, ADisabledStopwatchSourceIsNotEnteredOnceTheLevelDrops) {
  t_.LoadProgram(R"(
entries .equ 0xF000
        .org 0
        .dw start
        .org 0x16               ; vector 11: stopwatch 100 Hz
        .dw on_hundredth
        .org 0x100
start:  LD SP, 0xF800
        LD BR, 0xFF
        LD [BR:0x20], 0x04      ; stopwatch priority 1: masked at level 3
        LD [BR:0x22], 0x40      ; ESW100
        LD [BR:0x42], 0x03      ; SWRST and SWRUN
wait:   BIT [BR:0x24], 0x40     ; FSW100 raised?
        JRS Z, wait
        LD [BR:0x42], 0x00      ; stopwatch stopped
        LD [BR:0x22], 0x00      ; and disabled
        AND SC, 0x3F            ; interrupt level 0
idle:   HALT
        JRS idle
on_hundredth:
        LD HL, entries
        INC [HL]
        RETE
)");
  RunMs(40);
  EXPECT_EQ(t_.Ram(0xF000), 0);
  EXPECT_EQ(t_.Sfr(0xFF24) & 0x40, 0x40);  // the flag itself stays set
  EXPECT_EQ(t_.state().cpu.halted, 1);
}

// MODE is pressed while the level masks the key interrupt; the program clears
// every key flag by writing 0 and lowers the level. The key handler writes back
// the flags it finds; with none left it would only loop, so it must not run.
TEST_F(FirmwareTest, KeyFlagsClearedByWritingZeroLeaveNoRequest) {
  t_.LoadProgram(R"(
entries .equ 0xF000
        .org 0
        .dw start
        .org 0x0C               ; vector 6: K04-K07
        .dw on_key
        .org 0x100
start:  LD SP, 0xF800
        LD BR, 0xFF
        LD [BR:0x20], 0x40      ; K0 priority 1: masked at level 3
        LD [BR:0x23], 0x10      ; K04-K07 enabled
wait:   BIT [BR:0x25], 0x10     ; MODE pressed?
        JRS Z, wait
        LD [BR:0x25], 0x00      ; every key flag cleared
        AND SC, 0x3F            ; interrupt level 0
idle:   HALT
        JRS idle
on_key: LD A, [BR:0x25]         ; acknowledge what was raised
        LD [BR:0x25], A
        LD HL, entries
        INC [HL]
        RETE
)");
  RunMs(5);
  Press(kLineMode);
  RunMs(40);
  EXPECT_EQ(t_.Ram(0xF000), 0);
  // A later press is taken at once, and once.
  Release(kLineMode);
  RunMs(5);
  Press(kLineMode);
  RunMs(40);
  EXPECT_EQ(t_.Ram(0xF000), 1);
}

// FMT1 rises while the clock timer's priority 1 is masked by level 1; raising
// the priority to 2 takes the pending flag above the level at once, without
// waiting for another clock-timer flag.
TEST_F(FirmwareTest, RaisingTheClockTimerPriorityLetsItsPendingFlagIn) {
  t_.LoadProgram(R"(
entries .equ 0xF000
raised_at .equ 0xF001
entered_at .equ 0xF002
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
        AND SC, 0x3F
        OR SC, 0x40             ; level 1: priority 1 masked
wait:   BIT [BR:0x24], 0x01     ; FMT1 raised?
        JRS Z, wait
        LD A, [BR:0x41]         ; the 256 Hz count before the change
        LD [raised_at], A
        LD [BR:0x20], 0x02      ; clock timer priority 2
idle:   JRS idle
on_second:
        LD [BR:0x24], 0x01      ; acknowledge FMT1
        LD HL, entries
        INC [HL]
        LD A, [BR:0x41]         ; the 256 Hz count when the handler runs
        LD [entered_at], A
        RETE
)");
  RunMs(1100);
  EXPECT_EQ(t_.Ram(0xF000), 1);
  EXPECT_EQ(t_.Ram(0xF001), t_.Ram(0xF002)) << "entered in the same 256 Hz step";
}

}  // namespace
}  // namespace orvane
