// What the CPU window's commit writes: only the boxes the user changed, and
// a new PC as the next statement.
#include "machine/debug/register_edits.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/support/test_machine.h"

namespace orvane {
namespace {

using testing::TestMachine;

int BoxIndex(const char* name) {
  for (int i = 0; i < kRegisterBoxCount; ++i) {
    if (std::string(kRegisterBoxes[i].name) == name) return i;
  }
  ADD_FAILURE() << name;
  return 0;
}

TEST(RegisterEditsTest, OnlyTheChangedBoxesAndFlagsAreWritten) {
  StateBlock s{};
  s.cpu.regs = RegisterFile{0x11,   0x22,   0x33, 0x44, 0x55, 0x66, 0x7788, 0x99AA,
                            0x0200, 0xF800, 0xBB, 0x01, 0x01, 0xCC, 0xC5,   0x0A};
  const RegisterFile before = s.cpu.regs;
  RegisterEdits edits;
  edits.values[BoxIndex("EditA")] = 0x17F;  // stored as a byte
  edits.values[BoxIndex("EditIY")] = 0x1234;
  edits.values[BoxIndex("EditYP")] = 0;
  edits.sc_changed = 0x01 | 0x80;  // Z and I1 clicked
  edits.sc_ticked = 0x01;          // Z now ticked, I1 unticked
  ApplyRegisterEdits(s, edits);
  RegisterFile expected = before;
  expected.a = 0x7F;
  expected.iy = 0x1234;
  expected.yp = 0;
  expected.sc = 0x45;
  EXPECT_EQ(std::memcmp(&s.cpu.regs, &expected, sizeof expected), 0);

  // CC: writing it clears bits 4-7; every F box unticked leaves it at 0.
  s.cpu.regs.cc = 0xF5;
  RegisterEdits flags;
  flags.sc_changed = flags.sc_ticked = 0xFF;
  flags.cc_changed = 0x0F;
  ApplyRegisterEdits(s, flags);
  EXPECT_EQ(s.cpu.regs.cc, 0);
  EXPECT_EQ(s.cpu.regs.sc, 0xFF);
  // Nothing changed: nothing written.
  s.cpu.regs.cc = 0xF5;
  ApplyRegisterEdits(s, RegisterEdits{});
  EXPECT_EQ(s.cpu.regs.cc, 0xF5);
}

const char* const kTwoPaths =
    ".org 0\n.dw start\n.org 0x100\n"
    "start: LD SP, 0xF800\n"
    "here:  INC A\n"
    "       JRS here\n"
    "other: INC B\n"
    "after: JRS after\n"
    "sleep: HALT\n"
    "       JRS sleep\n";

TEST(RegisterEditsTest, ANewPcDropsTheInstructionInFlight) {
  TestMachine t(kTwoPaths);
  t.RunUntilPc(t.Symbol("here"));
  t.Ticks(1);  // one clock into INC A, as a breakpoint leaves it
  ASSERT_EQ(t.state().cpu.clocks_done, 1);
  RegisterEdits edits;
  edits.values[BoxIndex("EditPC")] = t.Symbol("other");
  ApplyRegisterEdits(t.state(), edits);
  t.StepInstruction();
  EXPECT_EQ(t.regs().a, 0);  // INC A never completed
  EXPECT_EQ(t.regs().b, 1);
  EXPECT_EQ(t.regs().pc, t.Symbol("after"));

  // The PC it has drops nothing.
  t.Ticks(1);
  const CpuState in_flight = t.state().cpu;
  edits.values[BoxIndex("EditPC")] = t.regs().pc;
  ApplyRegisterEdits(t.state(), edits);
  EXPECT_EQ(std::memcmp(&t.state().cpu, &in_flight, sizeof in_flight), 0);
}

TEST(RegisterEditsTest, ANewPcWakesAHaltedCpu) {
  TestMachine t(kTwoPaths);
  t.regs().pc = static_cast<uint16_t>(t.Symbol("sleep"));
  t.StepInstruction();
  ASSERT_EQ(t.state().cpu.halted, 1);
  RegisterEdits edits;
  edits.values[BoxIndex("EditPC")] = t.Symbol("other");
  ApplyRegisterEdits(t.state(), edits);
  t.StepInstruction();
  EXPECT_EQ(t.regs().b, 1);
  EXPECT_EQ(t.state().cpu.halted, 0);
}

TEST(RegisterEditsTest, AnInterruptEntryInFlightReturnsToTheNewPc) {
  TestMachine t(
      ".org 0\n.dw start\n.org 0x1C\n.dw tick32\n.org 0x100\n"
      "start:  LD SP, 0xF800\n"
      "        LD BR, 0xFF\n"
      "        LD [BR:0x20], 0x01\n"
      "        LD [BR:0x22], 0x08\n"
      "        LD [BR:0x40], 0x01\n"
      "        AND SC, 0x3F\n"
      "wait:   JRS wait\n"
      "tick32: LD [BR:0x24], 0x08\n"
      "        INC IY\n"
      "        RETE\n"
      "other:  INC B\n"
      "after:  JRS after\n");
  CpuState& c = t.state().cpu;
  for (int i = 0; i < 100000 && !(c.operation == kTrap && c.clocks_done == 1); ++i) t.Ticks(1);
  ASSERT_EQ(c.operation, kTrap);
  RegisterEdits edits;
  edits.values[BoxIndex("EditPC")] = t.Symbol("other");
  ApplyRegisterEdits(t.state(), edits);
  t.RunUntilPc(t.Symbol("after"), 1000);
  EXPECT_EQ(t.regs().iy, 1);  // the handler ran, then returned to the new PC
  EXPECT_EQ(t.regs().b, 1);
}

}  // namespace
}  // namespace orvane
