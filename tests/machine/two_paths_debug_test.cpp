// The debugger's aids on both run paths: watchpoints on the CPU space (data,
// values, fetches) and on the EEPROM stop both at the same tick with the same
// hit; Step Out ends both at the same tick; the trace records the same
// entries. The pair compares the call stack, the last writers, the hit and
// the trace after every command (path_pair.h).
#include <gtest/gtest.h>

#include <string>

#include "devices/eeprom/serial_eeprom.h"
#include "devices/ports/ports.h"
#include "machine/debug/watchpoints.h"
#include "machine/machine.h"
#include "tests/machine/path_pair.h"

namespace orvane {
namespace {

using testing::PathPair;

// Calls two deep, a counter in RAM, a 32 Hz interrupt, and a switch of the
// CPU's speed each round.
const char* const kCalls = R"(
        .org 0
        .dw start
        .org 0x1C               ; vector 14: clock timer 32 Hz
        .dw tick
        .org 0x100
start:  LD SP, 0xF800
        LD BR, 0xFF
        LD [BR:0x20], 0x01
        LD [BR:0x22], 0x08
        LD [BR:0x40], 0x03
        AND SC, 0x3F
        LD HL, 0xF000
loop:   INC A
        CARS sub
after:  LD B, 20
@wait:  DJR NZ, @wait
        XOR [BR:0x02], 0x08
        JRS loop
sub:    INC [HL]
        CARL deeper
        RET
deeper: ADD A, [HL]
        PUSH BA
        POP BA
        RET
tick:   LD [BR:0x24], 0x08
        INC [HL]
        RETE
)";

Watchpoint Watch(uint8_t kinds, int32_t start, int32_t end) {
  Watchpoint w;
  w.kinds = kinds;
  w.start = start;
  w.end = end;
  return w;
}

void AddOnBoth(PathPair& pair, const Watchpoint& w) {
  pair.Both(
      [&w](PathPair::Side& side) { ASSERT_EQ(side.machine().debug().watchpoints().Add(w), ""); });
}

TEST(TwoPathsDebugTest, WatchpointsStopBothPathsAtTheSameTick) {
  struct Case {
    const char* name;
    Watchpoint watch;
  } cases[] = {
      {"writes", Watch(kAccessWrite, 0xF000, 0xF001)},
      {"reads", Watch(kAccessRead, 0xF000, 0xF000)},
      {"the stack", Watch(kAccessWrite | kAccessRead, 0xF7F8, 0xF7FB)},
      {"fetches", Watch(kAccessFetch, 0x0100, 0x01FF)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PathPair pair(kCalls);
    AddOnBoth(pair, c.watch);
    for (int stop = 0; stop < 80 && pair.same(); ++stop) pair.Ms(500);
  }
  // Only some values count: runs go on past the others.
  PathPair pair(kCalls);
  Watchpoint w = Watch(kAccessWrite, 0xF000, 0xF001);
  w.value_filter = true;
  w.low = 0x10;
  w.high = 0x12;
  AddOnBoth(pair, w);
  for (int stop = 0; stop < 20 && pair.same(); ++stop) pair.Ms(2000);
}

TEST(TwoPathsDebugTest, StepOutEndsBothPathsAtTheSameTick) {
  PathPair pair(kCalls);
  for (int round = 0; round < 30 && pair.same(); ++round) {
    pair.Run(RunMode::kUntil, pair.Symbol(round % 3 == 0 ? "tick" : "deeper"));
    pair.StepOut();
    pair.StepOut();
    pair.Ticks(round * 7 + 1);  // an instruction left in pieces before the next
  }
}

TEST(TwoPathsDebugTest, TheTraceRecordsTheSameEntriesOnBothPaths) {
  PathPair pair(kCalls);
  pair.Both([](PathPair::Side& side) { side.machine().debug().trace().SetActive(true); });
  for (int run = 0; run < 20 && pair.same(); ++run) pair.Ms(37);
  EXPECT_GT(pair.fast().machine().debug().trace().recorded(), 1000u);
}

// Every form the fast lane tells the call stack of from its own fields
// rather than the block's: conditional calls taken and not taken (their
// condition is the first operand), CALL through a cell, INT with its vector
// cell, a return address popped, and a routine that drops all frames by
// loading SP, then pushes over them.
const char* const kCallForms = R"(
        .org 0
        .dw start
        .org 0x50
        .dw service
        .org 0x100
start:  LD SP, 0xF800
main:   INC A
        CP A, 3
        CARS NZ, outer          ; taken but every third round
        CARL C, outer           ; taken while A is below 3
        CALL [outer_cell]
        CARS popper
        CP A, 0x40
        JRS NZ, main
        CARS restart
outer:  INT 0x50
        CARS Z, main            ; taken only when A is 3: a frame that never returns
        RET
popper: POP HL
        JP HL
restart: PUSH BA
        CARS outer
        LD SP, 0xF800
        PUSH BA
        PUSH BA
        LD A, 0
        JRS main
service: RETE
outer_cell: .dw outer
)";

TEST(TwoPathsDebugTest, TheCallStackFollowsEveryCallFormOnBothPaths) {
  for (int64_t every : {1, 7, 23, 97, 1000}) {
    SCOPED_TRACE(every);
    PathPair pair(kCallForms);
    pair.TicksEvery(every, 20000);
    EXPECT_GT(pair.fast().machine().debug().call_stack().depth(), 0);
  }
}

// The demo firmware writes its chronograph's record into the EEPROM when the
// chronograph stops, and reads it back when its mode is entered.
TEST(TwoPathsDebugTest, EepromWatchpointsStopBothPathsOnTheDemoFirmware) {
  PathPair pair;
  pair.LoadRomFile(ORVANE_DEMO_FIRMWARE);
  Watchpoint w = Watch(kAccessRead | kAccessWrite, 0x7F00, 0x7F02);
  w.space = WatchSpace::kEeprom;
  AddOnBoth(pair, w);
  int hits = 0;
  auto run = [&pair, &hits](double ms) {
    pair.Ms(ms);
    if (pair.fast().machine().debug().watchpoints().hit()) ++hits;
  };
  auto click = [&pair, &run](int line) {
    pair.Both([line](PathPair::Side& side) { side.machine().ports().SetInputLine(line, 0); });
    run(100);
    pair.Both([line](PathPair::Side& side) { side.machine().ports().SetInputLine(line, 1); });
    for (int i = 0; i < 8 && pair.same(); ++i) run(150);
  };
  run(300);
  click(kLineMode);   // reads the record
  click(kLineStart);  // starts the chronograph
  run(1500);
  click(kLineStop);  // stops it: the record is written
  // The chip loads the three bytes one by one; one STOP stores all three.
  EXPECT_EQ(hits, 4);
  EXPECT_NE(pair.fast().machine().debug().LastEepromWriter(0x7F01), kNoWriter);
}

// A state file may leave the EEPROM engine with a write buffered and a data
// line that moved under a high clock: the chip commits the write on the first
// CPU clock it sees, whichever clock of an instruction (or of HALT) that is,
// and a watchpoint on the byte stops the run right after that tick.
TEST(TwoPathsDebugTest, AnEepromCommitInsideAnInstructionStopsBothPathsAtItsTick) {
  const char* const kPrograms[] = {
      R"(
        .org 0
        .dw start
        .org 0x100
start:  LD SP, 0xF800
@loop:  LD BA, [0xF000]
        MLT
        CARL @sub
        JRS @loop
@sub:   RET
)",
      R"(
        .org 0
        .dw start
        .org 0x100
start:  HALT
)",
  };
  for (const char* program : kPrograms) {
    for (int before = 0; before < 12; ++before) {
      SCOPED_TRACE(before);
      PathPair pair(program);
      Watchpoint w = Watch(kAccessWrite, 0x7F00, 0x7F00);
      w.space = WatchSpace::kEeprom;
      AddOnBoth(pair, w);
      pair.Ticks(before + 1);
      pair.Both([](PathPair::Side& side) {
        StateBlock& s = side.state();
        s.Sfr(0xFF75) |= 0x01;  // powered
        s.Sfr(0xFF74) |= 0x04;  // the clock line high
        EepromEngineState& e = s.eeprom_engine;
        e.powered = 1;
        e.state = kEepromWriteData;
        e.last_scl = 1;
        e.last_sda = 1 - (s.Sfr(0xFF62) & 1);
        e.buffer[0] = 0x7F;
        e.buffer[1] = 0x00;
        e.buffer[2] = 0x42;
        e.buffer_length = 3;
      });
      pair.Ticks(200);
      EXPECT_TRUE(pair.fast().machine().debug().watchpoints().hit().has_value());
      pair.Ticks(200);
    }
  }
}

}  // namespace
}  // namespace orvane
