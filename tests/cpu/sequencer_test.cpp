// Clock-by-clock timing, interrupt acceptance and HALT.
#include <gtest/gtest.h>

#include "core/emulation_error.h"
#include "tests/cpu/cpu_test_support.h"

namespace orvane {
namespace {

using testing::ProgramAt100;
using testing::TestMachine;

// CPU clocks until the instruction at PC completes (low speed: one per tick).
int ClocksOf(TestMachine& t) {
  // Must start at an instruction boundary. The first tick decodes and sets clocks_needed, and the
  // instruction is complete when clocks_done reaches it. The limit turns an instruction that never
  // completes into -1, which no expected count matches.
  for (int clocks = 1; clocks < 100; ++clocks) {
    t.Ticks(1);
    if (t.state().cpu.clocks_done == t.state().cpu.clocks_needed) return clocks;
  }
  return -1;
}

// With both clock counts at 0 the sequencer stands at a boundary, so the first tick decodes the
// instruction at the vector's target.
TEST(SequencerTest, ResetStartsAtTheVectorWithLevelThree) {
  TestMachine t(ProgramAt100("        NOP"));
  const CpuState& c = t.state().cpu;
  EXPECT_EQ(t.regs().pc, 0x100);
  EXPECT_EQ(t.regs().sc, 0xC0);
  EXPECT_EQ(t.regs().nb, 1);
  EXPECT_EQ(t.regs().cb, 1);
  EXPECT_EQ(c.operation, kBad);
  EXPECT_EQ(c.clocks_needed, 0);
  EXPECT_EQ(c.clocks_done, 0);
}

// Registers and PC keep their old values until the last clock, so after one of two clocks nothing
// of the load is visible yet.
TEST(SequencerTest, AnInstructionTakesEffectOnItsLastClock) {
  TestMachine t(ProgramAt100("        LD A, B"));
  t.regs().b = 0x42;
  t.Ticks(1);  // decodes and counts the first clock
  EXPECT_EQ(t.regs().a, 0x00);
  EXPECT_EQ(t.regs().pc, 0x100);
  EXPECT_EQ(t.state().cpu.clocks_done, 1);
  EXPECT_EQ(t.state().cpu.clocks_needed, 2);
  t.Ticks(1);
  EXPECT_EQ(t.regs().a, 0x42);
  EXPECT_EQ(t.regs().pc, 0x101);
}

// CARS goes from 4 clocks to 8 and CARL from 6 to 10 when taken, and a CARS without a condition
// costs the same as a taken one. JRS takes 4 either way.
TEST(SequencerTest, ATakenConditionalCallTakesFourClocksMore) {
  struct Case {
    const char* instruction;
    uint8_t sc;
    int clocks;
  } cases[] = {{"CARS C, target", 0x00, 4}, {"CARS C, target", kFlagC, 8},
               {"CARS target", 0x00, 8},    {"JRS C, target", 0x00, 4},
               {"JRS C, target", kFlagC, 4}, {"CARL NZ, target", 0x00, 10},
               {"CARL Z, target", 0x00, 6}};
  for (const Case& c : cases) {
    TestMachine t(ProgramAt100(std::string("        LD SP, 0xF800\n        ") + c.instruction +
                               "\ntarget: NOP"));
    // Runs LD SP on its own, so that the count starts at the boundary before the branch and a
    // taken call has a stack in RAM.
    t.StepInstruction();
    t.regs().sc = 0xC0 | c.sc;
    EXPECT_EQ(ClocksOf(t), c.clocks) << c.instruction << " with SC " << int(c.sc);
  }
}

// Requests vector 20 (a spare, vector cell at 0x28) at a priority, with the
// CPU at a level, and tells whether the handler was entered.
bool Accepted(int level, int priority) {
  // A vector's cell is at twice its number: 20 * 2 = 0x28.
  TestMachine t(ProgramAt100("        NOP\n        NOP\n        .org 0x28\n        .dw handler\n"
                             "        .org 0x200\nhandler: NOP"));
  t.regs().sp = 0xF800;
  // The level is the top two bits of SC; the shift also leaves the flags and modes clear.
  t.regs().sc = static_cast<uint8_t>(level << 6);
  RequestInterrupt(t.state().cpu, 20, priority);
  // One step is either the interrupt entry, ending at 0x200, or the first NOP, ending at 0x101, so
  // PC alone tells which happened.
  t.StepInstruction();  // the entry, decided at the boundary
  return t.regs().pc == 0x200;
}

// A request is accepted only when its priority is greater than the level. Priority 4 therefore
// passes even level 3, and priority 0 does not pass even level 0.
TEST(SequencerTest, TheLevelMasksLowerPriorities) {
  EXPECT_TRUE(Accepted(2, 3));
  EXPECT_FALSE(Accepted(2, 2));
  EXPECT_FALSE(Accepted(3, 3));
  EXPECT_TRUE(Accepted(3, 4));
  EXPECT_TRUE(Accepted(0, 1));
  EXPECT_FALSE(Accepted(0, 0));
}

// Vector 14 has its cell at 14 * 2 = 0x1C. The level starts at 0 and C is set, so the SC pushed on
// the stack differs from the raised SC seen in the handler.
TEST(SequencerTest, EntryPushesPcAndScAndRaisesTheLevel) {
  TestMachine t(ProgramAt100("        NOP\n        .org 0x1C\n        .dw handler\n"
                             "        .org 0x200\nhandler: NOP"));
  t.regs().sp = 0xF800;
  t.regs().sc = 0x00 | kFlagC;
  t.regs().nb = 5;
  RequestInterrupt(t.state().cpu, 14, 2);
  // The entry takes eight clocks, and PC does not move before the last of them.
  t.Ticks(7);
  EXPECT_EQ(t.state().cpu.operation, kTrap);
  EXPECT_EQ(t.regs().pc, 0x100);
  t.Ticks(1);  // the eighth clock
  EXPECT_EQ(t.regs().pc, 0x200);
  EXPECT_EQ(t.regs().sp, 0xF7FD);
  // RAM begins at 0xF000, so index 0x7FD is the new SP, 0xF7FD. SC lies lowest, with the low and
  // high bytes of the return address above it.
  EXPECT_EQ(t.state().ram[0x7FD], kFlagC);  // SC
  EXPECT_EQ(t.state().ram[0x7FE], 0x00);    // return address 0100
  EXPECT_EQ(t.state().ram[0x7FF], 0x01);
  EXPECT_EQ(t.regs().sc, 0x80 | kFlagC);  // came from word 1: level 2
  EXPECT_EQ(t.regs().cb, 5);
  // A level request is not withdrawn by its acceptance.
  EXPECT_NE(t.state().cpu.pending[0] & (1u << 14), 0u);
}

// A tie goes to the lower vector whichever was requested first, as 17 before 11 shows; a higher
// priority beats a lower vector number.
TEST(SequencerTest, HighestPriorityThenLowestVectorWins) {
  struct Case {
    int v1, p1, v2, p2, want;
  } cases[] = {{5, 1, 14, 1, 5}, {14, 2, 5, 1, 14}, {17, 3, 11, 3, 11}};
  for (const Case& c : cases) {
    TestMachine t(ProgramAt100("        NOP"));
    t.regs().sc = 0;
    RequestInterrupt(t.state().cpu, c.v1, c.p1);
    RequestInterrupt(t.state().cpu, c.v2, c.p2);
    // One clock is enough: the choice is made at the boundary, and during an entry operand1 holds
    // the vector number.
    t.Ticks(1);
    EXPECT_EQ(t.state().cpu.operand1.value, c.want);
  }
}

// Requesting with priority 0 clears the vector's bit in all the words, which undoes the earlier
// request.
TEST(SequencerTest, AWithdrawnRequestIsNotTaken) {
  TestMachine t(ProgramAt100("        NOP"));
  t.regs().sc = 0;
  RequestInterrupt(t.state().cpu, 6, 3);
  RequestInterrupt(t.state().cpu, 6, 0);
  for (uint32_t word : t.state().cpu.pending) EXPECT_EQ(word, 0u);
  t.StepInstruction();
  EXPECT_EQ(t.regs().pc, 0x101);
}

// Word n holds the requests whose priority is above n, so priority 2 sets words 0 and 1 and
// priority 4 sets all four.
TEST(SequencerTest, RequestInterruptSetsTheCumulativeWords) {
  TestMachine t;
  CpuState& c = t.state().cpu;
  RequestInterrupt(c, 14, 2);
  EXPECT_EQ(c.pending[0], 1u << 14);
  EXPECT_EQ(c.pending[1], 1u << 14);
  EXPECT_EQ(c.pending[2], 0u);
  EXPECT_EQ(c.pending[3], 0u);
  RequestInterrupt(c, 14, 4);
  for (uint32_t word : c.pending) EXPECT_EQ(word, 1u << 14);
  // A word has one bit for each of the vectors 0 to 31; numbers outside that range must leave the
  // words unchanged.
  RequestInterrupt(c, 32, 4);
  RequestInterrupt(c, -1, 4);
  EXPECT_EQ(c.pending[0], 1u << 14);
}

// HALT completes like any other instruction, so PC is already past its two bytes and the handler's
// return address is the instruction after it.
TEST(SequencerTest, HaltWaitsForAnAcceptableInterruptAndReturnsAfterIt) {
  TestMachine t(ProgramAt100("        HALT\n        NOP\n        .org 0x1C\n        .dw handler\n"
                             "        .org 0x200\nhandler: NOP"));
  t.regs().sp = 0xF800;
  t.StepInstruction();
  EXPECT_EQ(t.state().cpu.halted, 1);
  EXPECT_EQ(t.regs().pc, 0x102);  // HALT is CE AE
  RequestInterrupt(t.state().cpu, 14, 2);  // maskable, level is 3: stays halted
  double time = t.state().time_ms;
  // The clock keeps running while the CPU is halted, which the growing time confirms.
  t.Ticks(1000);
  EXPECT_EQ(t.state().cpu.halted, 1);
  EXPECT_GT(t.state().time_ms, time);
  // No new request is made: lowering the level is enough to let the pending one through on the
  // next tick.
  t.regs().sc = 0x00;
  t.Ticks(1);
  EXPECT_EQ(t.state().cpu.halted, 0);
  EXPECT_EQ(t.state().cpu.operation, kTrap);
  // The tick above was the first of the eight entry clocks; these are the other seven.
  t.Ticks(7);
  EXPECT_EQ(t.regs().pc, 0x200);
  EXPECT_EQ(t.state().ram[0x7FE] | t.state().ram[0x7FF] << 8, 0x102);
}

// Vector 1 has its cell at 0x02. The level is 3 from reset, yet the entry still takes place,
// because the request is in every pending word.
TEST(SequencerTest, DivisionByZeroIsEnteredOnceWhateverTheLevelDoes) {
  TestMachine t(ProgramAt100(
      "        LD SP, 0xF800\n"
      "        LD A, 0\n"
      "        DIV\n"
      "        NOP\n"
      "        NOP\n"
      "        .org 0x02\n        .dw handler\n"
      "        .org 0x200\n"
      "handler: LD B, 1\n"
      "        AND SC, 0x3F   ; drop the level to 0 inside the handler\n"
      "        NOP\n"
      "        NOP\n"));
  t.StepInstructions(3);  // LD SP, LD A, DIV
  for (uint32_t word : t.state().cpu.pending) EXPECT_EQ(word, 1u << 1);
  t.StepInstruction();  // entry
  EXPECT_EQ(t.regs().pc, 0x200);
  // Accepting this request clears it, unlike the request for vector 14 above. If it stayed
  // pending, the handler would be entered again at its next boundary.
  for (uint32_t word : t.state().cpu.pending) EXPECT_EQ(word, 0u);
  t.StepInstructions(3);  // LD B, AND SC, NOP with the level at 0: not entered again
  // LD B, AND SC and the NOP take five bytes in all, so PC shows that the handler ran straight on.
  EXPECT_EQ(t.regs().pc, 0x205);
}

// The error comes out of Ticks as an exception. PC must have moved past both bytes by then, or
// resuming would meet the same opcode again.
TEST(SequencerTest, AnInvalidOpcodeRaisesAfterPcHasPassedIt) {
  TestMachine t(ProgramAt100("        .db 0xCE, 0x70\n        NOP"));
  try {
    t.Ticks(4);
    FAIL() << "no error";
  } catch (const EmulationError& e) {
    EXPECT_STREQ(e.what(), "Invalid opcode executed");
  }
  EXPECT_EQ(t.regs().pc, 0x102);
  t.StepInstruction();  // a later run continues with the next instruction
  EXPECT_EQ(t.regs().pc, 0x103);
}

}  // namespace
}  // namespace orvane
