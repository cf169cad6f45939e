// Routines beyond the adder: multiply and divide, branches, calls, the stack,
// software interrupts and the register operands.
#include <gtest/gtest.h>

#include <cstring>

#include "core/emulation_error.h"
#include "tests/cpu/cpu_test_support.h"

namespace orvane {
namespace {

using testing::ProgramAt100;
using testing::TestMachine;

// H is the high byte; the operands are promoted to int, hence the cast back to 16 bits.
uint16_t Hl(TestMachine& t) { return static_cast<uint16_t>(t.regs().l | t.regs().h << 8); }
void SetHl(TestMachine& t, uint16_t v) {
  t.regs().l = v & 0xFF;
  t.regs().h = v >> 8;
}

// Each block builds a new machine, so no flags or pending requests carry over from one case to the
// next.
TEST(SemanticsTest, MultiplyAndDivide) {
  {
    // L times A goes to HL: 0x80 * 2 = 0x0100. The three flags set beforehand must all come out
    // clear.
    TestMachine t(ProgramAt100("        MLT"));
    t.regs().l = 0x80;
    t.regs().a = 0x02;
    t.regs().sc = 0xC0 | kFlagC | kFlagV | kFlagZ;
    t.StepInstruction();
    EXPECT_EQ(Hl(t), 0x0100);
    EXPECT_EQ(t.regs().sc & 0x0F, 0);
  }
  {
    // HL / A leaves the quotient in L and the remainder in H: 0x0123 is 291, and 291 / 16 = 18
    // (0x12) remainder 3.
    TestMachine t(ProgramAt100("        DIV"));
    SetHl(t, 0x0123);
    t.regs().a = 0x10;
    t.StepInstruction();
    EXPECT_EQ(t.regs().l, 0x12);
    EXPECT_EQ(t.regs().h, 0x03);
    EXPECT_EQ(t.regs().sc & 0x0F, 0);
  }
  {
    // 0x1234 / 0x10 = 0x123 does not fit in L. The operands stay as they were, V and N are set,
    // and the old C and Z are cleared.
    TestMachine t(ProgramAt100("        DIV"));
    SetHl(t, 0x1234);
    t.regs().a = 0x10;
    t.regs().sc = 0xC0 | kFlagC | kFlagZ;
    t.StepInstruction();
    EXPECT_EQ(Hl(t), 0x1234);
    EXPECT_EQ(t.regs().sc & 0x0F, kFlagV | kFlagN);
  }
  {
    // A zero divisor changes neither HL nor SC. It raises a request for vector 1 in every pending
    // word, so the request passes whatever the level is.
    TestMachine t(ProgramAt100("        DIV"));
    SetHl(t, 0x1234);
    t.regs().a = 0;
    t.regs().sc = 0xC0 | kFlagC;
    t.StepInstruction();
    EXPECT_EQ(Hl(t), 0x1234);
    EXPECT_EQ(t.regs().sc, 0xC0 | kFlagC);
    for (uint32_t word : t.state().cpu.pending) EXPECT_EQ(word, 1u << 1);
  }
}

// The jumps run in the order fwd, back, far, so each step starts where the one before landed: a
// short jump forward, a short one backward, then the long one.
TEST(SemanticsTest, RelativeBranchesLandOnTheirTargets) {
  TestMachine t(ProgramAt100(
      "        JRS fwd\n"
      "back:   JRL far\n"
      "fwd:    JRS back\n"
      "        .org 0x3000\n"
      "far:    NOP\n"));
  // NB must differ from the CB of 1 left by reset, or a bank switch could not be told from a kept
  // bank.
  t.regs().nb = 7;
  t.StepInstruction();
  EXPECT_EQ(t.regs().pc, t.Symbol("fwd"));
  EXPECT_EQ(t.regs().cb, 1);  // JRS keeps the bank
  t.StepInstruction();
  EXPECT_EQ(t.regs().pc, t.Symbol("back"));
  t.StepInstruction();
  EXPECT_EQ(t.regs().pc, 0x3000);
  EXPECT_EQ(t.regs().cb, 7);  // JRL switches to NB
}

// LT is N different from V, and LE is that or Z; GE and GT are their opposites. F0 to F3 test
// single bits of CC: 0x4 has bit 2 set, while 0xB has every low bit but that one.
TEST(SemanticsTest, ConditionsDecideAtDecode) {
  struct Case {
    const char* condition;
    uint8_t sc, cc;
    bool taken;
  } cases[] = {
      {"Z", kFlagZ, 0, true},          {"NZ", kFlagZ, 0, false},
      {"C", 0, 0, false},              {"NC", 0, 0, true},
      {"V", kFlagV, 0, true},          {"M", kFlagN, 0, true},
      {"P", kFlagN, 0, false},         {"LT", kFlagN, 0, true},
      {"LT", kFlagN | kFlagV, 0, false}, {"LE", kFlagZ, 0, true},
      {"LE", kFlagV, 0, true},         {"LE", 0, 0, false},
      {"GT", 0, 0, true},              {"GT", kFlagZ, 0, false},
      {"GE", kFlagN | kFlagV, 0, true}, {"GE", kFlagV, 0, false},
      {"F2", 0, 0x4, true},            {"NF2", 0, 0x4, false},
      {"NF2", 0, 0xB, true},           {"F0", 0, 0xE, false},
  };
  for (const Case& c : cases) {
    // The NOP between branch and target keeps the fall-through address apart from the target;
    // without it PC would be the same whether or not the branch was taken.
    TestMachine t(ProgramAt100(std::string("        JRS ") + c.condition +
                               ", target\n        NOP\ntarget: NOP"));
    t.regs().sc = 0xC0 | c.sc;
    t.regs().cc = c.cc;
    t.StepInstruction();
    EXPECT_EQ(t.regs().pc == t.Symbol("target"), c.taken) << c.condition << " " << int(c.sc);
  }
}

// B is decremented before the test. From 1 it reaches 0, sets Z and falls through; from 0 it wraps
// to 0xFF, clears Z and branches.
TEST(SemanticsTest, DjrCountsBDown) {
  TestMachine t(ProgramAt100("loop:   DJR NZ, loop\n"));
  t.regs().b = 1;
  t.regs().sc = 0xC0;
  t.StepInstruction();
  EXPECT_EQ(t.regs().b, 0);
  EXPECT_TRUE(t.regs().sc & kFlagZ);
  EXPECT_EQ(t.regs().pc, 0x102);  // fell through
  // The first pass left the loop, so PC is put back by hand to run the same instruction again, now
  // with B at 0.
  t.regs().pc = 0x100;
  t.StepInstruction();
  EXPECT_EQ(t.regs().b, 0xFF);
  EXPECT_FALSE(t.regs().sc & kFlagZ);
  EXPECT_EQ(t.regs().pc, 0x100);
}

TEST(SemanticsTest, CallsAndReturns) {
  TestMachine t(ProgramAt100(
      "        LD SP, 0xF800\n"
      "        CARS sub\n"
      "after:  NOP\n"
      "        NOP\n"
      "        NOP\n"
      "sub:    RETS\n"
      "        .org 0x300\n"
      "vector: .dw routine\n"
      "        .org 0x400\n"
      "routine: RET\n"));
  t.regs().nb = 3;
  // LD SP, then CARS; the stack must point into RAM before the call pushes its return address.
  t.StepInstructions(2);
  EXPECT_EQ(t.regs().pc, t.Symbol("sub"));
  EXPECT_EQ(t.regs().cb, 1);  // CARS keeps the bank
  t.StepInstruction();
  // The return address is that of "after". Each NOP is one byte, so skipping two lands on the
  // third.
  EXPECT_EQ(t.regs().pc, t.Symbol("after") + 2);  // RETS skips two bytes
  EXPECT_EQ(t.regs().sp, 0xF800);
  // CALL takes its target from the word stored at "vector" and, unlike CARS, loads CB from NB.
  TestMachine c(ProgramAt100("        LD SP, 0xF800\n        CALL [vector]\nback: NOP\n"
                             "        .org 0x300\nvector: .dw routine\n"
                             "        .org 0x400\nroutine: RET\n"));
  c.regs().nb = 3;
  c.StepInstructions(2);
  EXPECT_EQ(c.regs().pc, 0x400);
  EXPECT_EQ(c.regs().cb, 3);
  c.StepInstruction();
  EXPECT_EQ(c.regs().pc, c.Symbol("back"));
}

// The operand of INT is the address of the vector cell, here 0x30, not a vector number. Two bytes
// of PC and one of SC are pushed, so SP goes from 0xF800 to 0xF7FD.
TEST(SemanticsTest, IntEntersThroughItsCellAndKeepsTheLevel) {
  TestMachine t(ProgramAt100("        LD SP, 0xF800\n        INT 0x30\nback:   NOP\n"
                             "        .org 0x30\n        .dw handler\n"
                             "        .org 0x200\nhandler: RETE\n"));
  t.StepInstruction();
  t.regs().sc = 0x40 | kFlagC;
  t.StepInstruction();
  EXPECT_EQ(t.regs().pc, 0x200);
  EXPECT_EQ(t.regs().sc, 0x40 | kFlagC);
  EXPECT_EQ(t.regs().sp, 0xF7FD);
  // SC is overwritten so that the values checked after RETE can only have come from the stack.
  t.regs().sc = 0xC0;
  t.StepInstruction();  // RETE takes SC and PC back
  EXPECT_EQ(t.regs().pc, t.Symbol("back"));
  EXPECT_EQ(t.regs().sc, 0x40 | kFlagC);
  EXPECT_EQ(t.regs().sp, 0xF800);
}

// JP with a byte operand loads PC from the word in that cell, while JP HL uses HL itself as the
// target.
TEST(SemanticsTest, JpThroughAVectorCellAndThroughHl) {
  TestMachine t(ProgramAt100("        JP 0x40\n        .org 0x40\n        .dw 0x1234\n"));
  t.StepInstruction();
  EXPECT_EQ(t.regs().pc, 0x1234);
  TestMachine h(ProgramAt100("        JP HL"));
  SetHl(h, 0x4321);
  h.StepInstruction();
  EXPECT_EQ(h.regs().pc, 0x4321);
}

// Four byte registers, two index words and the four bytes BR, EP, XP and YP make the 12 bytes by
// which SP moves.
TEST(SemanticsTest, PushAllExtendedRoundTrip) {
  TestMachine t(ProgramAt100("        PUSH_ALE\n        POP_ALE"));
  RegisterFile& r = t.regs();
  r.sp = 0xF800;
  r.a = 1, r.b = 2, r.l = 3, r.h = 4, r.ix = 0x0506, r.iy = 0x0708, r.br = 9, r.ep = 10;
  r.xp = 11, r.yp = 12;
  RegisterFile before = r;
  t.StepInstruction();
  EXPECT_EQ(r.sp, 0xF800 - 12);
  // Clearing the registers makes a pop that restores nothing visible. SP is left alone, since the
  // pop has to read from it.
  r.a = r.b = r.l = r.h = r.br = r.ep = r.xp = r.yp = 0;
  r.ix = r.iy = 0;
  t.StepInstruction();
  // Compares the struct's bytes up to PC, which has moved on since the copy was taken; BR and EP
  // are checked by name as well.
  EXPECT_EQ(std::memcmp(&before, &r, offsetof(RegisterFile, pc)), 0);
  EXPECT_EQ(r.br, 9);
  EXPECT_EQ(r.ep, 10);
  EXPECT_EQ(r.sp, 0xF800);
}

// The stack grows down and SP points at the last byte pushed, so from 0xF800 the two bytes take
// 0xF7FE and 0xF7FF.
TEST(SemanticsTest, PushIpStoresXpBelowYp) {
  TestMachine t(ProgramAt100("        PUSH IP"));
  t.regs().sp = 0xF800;
  t.regs().xp = 0x11;
  t.regs().yp = 0x22;
  t.StepInstruction();
  EXPECT_EQ(t.Ram(0xF7FE), 0x11);
  EXPECT_EQ(t.Ram(0xF7FF), 0x22);
}

// All eight bits are written, level and modes included: AND with 0x3F turns 0xC3 into 0x03 and so
// drops the level from 3 to 0.
TEST(SemanticsTest, ScOperationsReplaceAllOfSc) {
  struct Case {
    const char* instruction;
    uint8_t sc, want;
  } cases[] = {{"AND SC, 0x3F", 0xC3, 0x03}, {"OR SC, 0x10", 0xC0, 0xD0},
               {"XOR SC, 0xFF", 0xC1, 0x3E}, {"LD SC, 0x00", 0xFF, 0x00}};
  for (const Case& c : cases) {
    TestMachine t(ProgramAt100(std::string("        ") + c.instruction));
    t.regs().sc = c.sc;
    t.StepInstruction();
    EXPECT_EQ(t.regs().sc, c.want) << c.instruction;
  }
}

// Sums are cut to 16 bits: 0xFFF0 + 0x20 = 0x10010 becomes 0x0010. L counts as signed, so 0x80 is
// -128 and 0xF100 leads to 0xF080, whereas 0x7F adds.
TEST(SemanticsTest, OperandAddressesWrapAndUseSignedDisplacements) {
  struct Case {
    const char* instruction;
    uint16_t ix, iy;
    uint8_t l;
    int address;
  } cases[] = {{"LD A, [IX+0x20]", 0xFFF0, 0, 0, 0x0010},
               {"LD A, [IX-0x10]", 0xFFF0, 0, 0, 0xFFE0},
               {"LD A, [IY+L]", 0, 0xF100, 0x80, 0xF080},
               {"LD A, [IX+L]", 0xF000, 0, 0x7F, 0xF07F}};
  for (const Case& c : cases) {
    TestMachine t(ProgramAt100(std::string("        ") + c.instruction));
    t.regs().ix = c.ix;
    t.regs().iy = c.iy;
    t.regs().l = c.l;
    // The first clock decodes the instruction and resolves its operands, so the address can be
    // read from operand2, the source of the load.
    t.Ticks(1);
    EXPECT_EQ(t.state().cpu.operand2.kind, kOperandMemory) << c.instruction;
    EXPECT_EQ(t.state().cpu.operand2.value, c.address) << c.instruction;
  }
}

// A word load runs first so that the byte load after it would show a word flag left behind.
TEST(SemanticsTest, WordFlagSharingAndPcOperand) {
  TestMachine t(ProgramAt100("        LD BA, [HL]\n        LD A, [0xF000]\n        LD HL, PC\n"
                             "next:   NOP"));
  SetHl(t, 0xF010);
  // RAM starts at 0xF000, so index 0x10 is the cell HL points to; the low byte comes first.
  t.state().ram[0x10] = 0x34;
  t.state().ram[0x11] = 0x12;
  t.StepInstruction();
  EXPECT_EQ(t.regs().a | t.regs().b << 8, 0x1234);
  t.Ticks(1);
  EXPECT_EQ(t.state().cpu.operand1.word_flag, 0);  // stays a byte access
  // Finishes the load begun by the single tick above; the next step runs LD HL, PC, which yields
  // the address after itself.
  t.StepInstruction();
  t.StepInstruction();
  EXPECT_EQ(Hl(t), t.Symbol("next"));
}

// RETE needs three bytes, but only one is left at 0xFFFF; the read must throw rather than continue
// at address 0.
TEST(SemanticsTest, StackFramesPastTheTopOfMemoryFail) {
  TestMachine t(ProgramAt100("        RETE"));
  t.regs().sp = 0xFFFF;
  EXPECT_THROW(t.StepInstruction(), EmulationError);
}

}  // namespace
}  // namespace orvane
