// The fast path against the clock-by-clock loop: the same programs, stopped
// every k ticks for several k (primes among them, and 1, which leaves every
// instruction in pieces), at both CPU speeds; the whole state block, the
// access flags, the buzzer's changes and the run loop's refreshes must agree
// at every stop.
#include <gtest/gtest.h>

#include <string>

#include "devices/ports/ports.h"
#include "tests/machine/path_pair.h"
#include "tests/machine/random_program.h"

namespace orvane {
namespace {

using testing::PathPair;

// Stops every k ticks, and how many ticks a case runs at most with that k.
const int64_t kEvery[] = {1, 2, 3, 7, 61, 127, 128, 131, 1009, 4099, 65537};
constexpr int64_t kStopsPerCase = 600;
constexpr int64_t kMostTicks = 400000;

int64_t TicksFor(int64_t every) { return std::min(every * kStopsPerCase, kMostTicks); }

// Runs the program with stops every k ticks for each k of the list.
void EveryKTicks(const std::string& source, int64_t most_ticks = kMostTicks) {
  for (int64_t every : kEvery) {
    SCOPED_TRACE(::testing::Message() << "stopping every " << every << " ticks");
    PathPair pair(source);
    if (!pair.TicksEvery(every, std::min(TicksFor(every), most_ticks))) return;
  }
}

const char* const kToHighSpeed = "        OR [BR:0x02], 0x08\n";

// Loads, the 8-bit adder in its binary, decimal and unpacked modes, word
// arithmetic, shifts, multiply and divide (by zero too), the stack, calls and
// returns of every kind, bank switching branches and a routine copied to RAM
// and run from there, rewritten between calls.
std::string CpuMix(const char* speed) {
  return std::string(R"(
ram_code .equ 0xF400
        .org 0
        .dw start
        .dw on_divide           ; vector 1: division by zero
        .org 0x100
start:  LD SP, 0xF800
        LD BR, 0xFF
)") + speed + R"(
        LD IX, ram_code
        LD HL, routine
        LD B, routine_end - routine
@copy:  LD A, [HL]
        LD [IX], A
        INC HL
        INC IX
        DJR NZ, @copy
        LD IX, 0xF100
        LD IY, 0xF200
        LD HL, 0xF300
        LD BA, 0x1234
        AND SC, 0x3F
loop:   ADD A, B
        ADC A, [HL]
        LD [IX+3], A
        SUB A, [IX+3]
        SBC A, 0x11
        OR SC, 0x10             ; decimal
        ADD A, 0x19
        SUB A, 0x01
        ADC A, [IY]
        NEG A
        OR SC, 0x20             ; decimal and unpacked
        ADD A, 0x09
        SBC A, B
        AND SC, 0xEF            ; unpacked
        ADD A, 0x0F
        SUB A, [HL]
        AND SC, 0xCF
        CP A, 0x10
        INC [HL]
        LD [IY+L], A
        XOR A, [IX+L]
        MLT
        LD A, B
        AND A, 0x07             ; zero one time in eight
        DIV
        RLC A
        RR [HL]
        SLA B
        SRA A
        SWAP A
        PACK
        UPCK
        SEP
        EX A, B
        ADD HL, 0x0101
        SUB BA, HL
        CP BA, 0x4000
        INC IX
        DEC IY
        PUSH BA
        PUSH_ALE
        POP_ALE
        POP HL
        CARS sub_short
        CARL sub_long
        CALL [ram_vector]
        LD HL, ram_code + 1
        INC [HL]                ; the routine in RAM adds one more next time
        LD HL, 0xF300
        JRL NC, @far
        JRS @near
@far:   NOP
@near:  DJR NZ, loop
        INC B
        JRL loop

sub_short:
        ADD A, [IY+1]
        LD [IY+1], A
        RET
sub_long:
        PUSH IP
        POP IP
        CARS @twice
        RET
@twice: RETS
        NOP
        NOP
on_divide:
        PUSH HL
        LD HL, 0xF010
        INC [HL]
        POP HL
        RETE

ram_vector:
        .dw ram_code
routine:
        ADD A, 1
        RET
routine_end:
)";
}

TEST(TwoPathsTest, CpuMixAtLowSpeed) { EveryKTicks(CpuMix("")); }
TEST(TwoPathsTest, CpuMixAtHighSpeed) { EveryKTicks(CpuMix(kToHighSpeed)); }

// One interrupt source at a time waking the CPU from HALT, its flag
// acknowledged by the handler, at either speed.
struct Source {
  const char* name;
  int vector;
  const char* setup;        // priority, enable and start of the source
  const char* acknowledge;  // the handler's write that clears its flag
  int button;               // pressed and released at event passes, or -1
};

const Source kSources[] = {
    {"clock timer 32 Hz", 14, "LD [BR:0x20], 0x02\nLD [BR:0x22], 0x08\nLD [BR:0x40], 0x03\n",
     "LD [BR:0x24], 0x08", -1},
    {"clock timer 8 Hz", 15, "LD [BR:0x20], 0x01\nLD [BR:0x22], 0x04\nLD [BR:0x40], 0x03\n",
     "LD [BR:0x24], 0x04", -1},
    {"clock timer 2 Hz", 16, "LD [BR:0x20], 0x03\nLD [BR:0x22], 0x02\nLD [BR:0x40], 0x01\n",
     "LD [BR:0x24], 0x02", -1},
    {"clock timer 1 Hz", 17, "LD [BR:0x20], 0x01\nLD [BR:0x22], 0x01\nLD [BR:0x40], 0x01\n",
     "LD [BR:0x24], 0x01", -1},
    {"stopwatch 100 Hz", 11, "LD [BR:0x20], 0x04\nLD [BR:0x22], 0x40\nLD [BR:0x42], 0x03\n",
     "LD [BR:0x24], 0x00", -1},
    {"stopwatch 10 Hz", 12, "LD [BR:0x20], 0x08\nLD [BR:0x22], 0x20\nLD [BR:0x42], 0x01\n",
     "LD [BR:0x24], 0x00", -1},
    {"stopwatch 1 Hz", 13, "LD [BR:0x20], 0x0C\nLD [BR:0x22], 0x10\nLD [BR:0x42], 0x01\n",
     "LD [BR:0x24], 0x00", -1},
    {"K00-K03", 7, "LD [BR:0x20], 0x40\nLD [BR:0x23], 0x08\n", "LD [BR:0x25], 0x08", kLineLight},
    {"K04-K07", 6, "LD [BR:0x20], 0x80\nLD [BR:0x23], 0x10\n", "LD [BR:0x25], 0x10", kLineMode},
    {"K10-K11", 5, "LD [BR:0x21], 0x01\nLD [BR:0x23], 0x20\n", "LD [BR:0x25], 0x20",
     kLineCrownCw},
};

std::string HaltProgram(const Source& source, bool high_speed) {
  char vector[64];
  std::snprintf(vector, sizeof vector, "        .org 0x%02X\n        .dw handler\n",
                2 * source.vector);
  return std::string(".org 0\n.dw start\n") + vector + R"(
        .org 0x100
start:  LD SP, 0xF800
        LD BR, 0xFF
)" + (high_speed ? kToHighSpeed : "") + source.setup + R"(
        AND SC, 0x3F
        LD HL, 0xF000
idle:   HALT
        INC [HL]
        JRS idle
handler:
        )" + source.acknowledge + R"(
        INC [BR:0x27]           ; a byte the bus keeps as 0
        XOR [BR:0x02], 0x08     ; the other speed until the next wake-up
        RETE
)";
}

TEST(TwoPathsTest, HaltWakesOnEachInterruptSource) {
  for (const Source& source : kSources) {
    for (bool high_speed : {false, true}) {
      SCOPED_TRACE(::testing::Message() << source.name << (high_speed ? ", high" : ", low")
                                        << " speed");
      for (int64_t every : {int64_t{1}, int64_t{7}, int64_t{127}, int64_t{4099}, kMostTicks}) {
        PathPair pair(HaltProgram(source, high_speed));
        if (source.button >= 0) {
          // Pressed at one event pass, released at the next.
          pair.Both([&](PathPair::Side& side) {
            side.at_events = [&side, line = source.button] {
              side.machine().ports().SetInputLine(line, side.event_times.size() % 2);
            };
          });
        }
        if (!pair.TicksEvery(every, every == kMostTicks ? 20 * kMostTicks : TicksFor(every))) {
          return;
        }
      }
    }
  }
}

// Found by fuzzing state files: a state file may carry pending words that no
// request would make, such as a request in word 1 with word 0 empty. The
// fast path took an empty word 0 for no request at all, where the sequencer
// looks at the word of the CPU's level, and ran on past an interrupt the
// clock-by-clock loop entered.
TEST(TwoPathsTest, PendingWordsAsAStateFileMayHoldThem) {
  std::string source = R"(
        .org 0
        .dw start
)";
  for (int v = 1; v < 32; ++v) source += "        .dw handler\n";
  source += R"(
        .org 0x100
start:  LD SP, 0xF800
loop:   NOP
        INC A
        JRS loop
handler:
        INC B
        RETE
)";
  struct Case {
    uint32_t words[4];
    uint8_t sc;  // the interrupt level in bits 7-6
  };
  const Case cases[] = {
      {{0, 1u << 27, 0, 0}, 0x40},
      {{0, 0, 1u << 5, 0}, 0x80},
      {{0, 0, 0, 1u << 3}, 0xC0},
      {{0, 0, 1u << 9, 0}, 0x00},  // above the level's word: nothing to take
  };
  for (const Case& c : cases) {
    for (int64_t every : {int64_t{1}, int64_t{7}, int64_t{131}, int64_t{4099}}) {
      SCOPED_TRACE(::testing::Message() << "level " << (c.sc >> 6) << ", stopping every "
                                        << every << " ticks");
      PathPair pair(source);
      if (!pair.Ticks(40)) return;  // past the reset's first instructions
      pair.Both([&c](PathPair::Side& side) {
        std::copy(std::begin(c.words), std::end(c.words), side.state().cpu.pending);
        side.state().cpu.regs.sc = c.sc;
      });
      if (!pair.TicksEvery(every, TicksFor(every))) return;
    }
  }
}

// Random programs from the whole instruction table, at both starting speeds.
TEST(TwoPathsTest, RandomProgramsFromTheInstructionTable) {
  for (uint32_t seed = 1; seed <= 48; ++seed) {
    const bool high_speed = seed % 2 == 0;
    SCOPED_TRACE(::testing::Message() << "program " << seed);
    PathPair pair;
    pair.Rom(testing::RandomProgram(seed, pair.reference().machine().instruction_table(),
                                    high_speed));
    const int64_t every = kEvery[seed % std::size(kEvery)];
    if (!pair.TicksEvery(every, std::min<int64_t>(every * 400, 150000))) return;
  }
}


// States no run leaves but a state file may carry, each loaded into both
// machines before the same runs.
struct OddState {
  const char* name;
  void (*poke)(StateBlock& s);
};

const OddState kOddStates[] = {
    // Only word 3 holds the request (a run sets the words below it too): at
    // level 3 it is accepted all the same.
    {"a request in the top word alone", [](StateBlock& s) { s.cpu.pending[3] = 1u << 1; }},
};

TEST(TwoPathsTest, StatesAStateFileMayCarry) {
  const char* const program = R"(
        .org 0
        .dw start
        .dw on_divide           ; vector 1
        .org 0x100
start:  LD SP, 0xF800
loop:   INC A
        JRS loop
on_divide:
        INC B
        RETE
)";
  for (const OddState& odd : kOddStates) {
    SCOPED_TRACE(odd.name);
    PathPair pair(program);
    pair.Both([&odd](PathPair::Side& side) { odd.poke(side.state()); });
    if (!pair.TicksEvery(7, 700)) continue;
    EXPECT_NE(pair.reference().state().cpu.regs.b, 0);  // the handler ran
  }
}
}  // namespace
}  // namespace orvane
