// The CPU window's code list and its "Op" field, headless.
#include "cpu/code_listing.h"

#include <gtest/gtest.h>

#include "cpu/disassembler.h"
#include "cpu/labels.h"
#include "tests/support/test_machine.h"

namespace orvane {
namespace {

using testing::TestMachine;

struct Rig {
  explicit Rig(const std::string& source)
      : t(source), d(t.machine().bus(), t.machine().instruction_table(), labels), list(d, labels) {}
  int First() const { return list.lines().front().address; }
  TestMachine t;
  Labels labels;
  Disassembler d;
  CodeListing list;
};

const char* const kProgram =
    ".org 0\n.dw start\n.org 0x100\n"
    "start: LD SP, 0xF800\n"  // 100
    "       NOP\n"            // 104
    "       INC A\n"          // 105
    "       JRL far\n"        // 106
    ".org 0x2000\n"
    "far:   INC B\n"
    "       JRS far\n";

TEST(CodeListingTest, BuiltFromPcWithLabelLinesAndKeptWhilePcIsInIt) {
  Rig r(kProgram);
  r.labels.Set(0x2000, "far");
  r.list.Refresh(0x100);
  const auto& lines = r.list.lines();
  ASSERT_EQ(lines.size(), kListingLines);  // 26 instructions, cut to 23 lines
  EXPECT_EQ(lines[0].address, 0x100);
  EXPECT_EQ(lines[0].text, " 100 CF 6E 00 F8 LDw  SP, F800");
  EXPECT_FALSE(lines[0].label);
  EXPECT_EQ(lines[1].address, 0x104);
  EXPECT_EQ(lines[3].text, " 106 F3 F8 1E    JRL  far");

  r.list.Refresh(0x105);  // inside: the same start
  EXPECT_EQ(r.First(), 0x100);

  r.list.Refresh(0x2000);  // outside: the target's label and instruction first
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0].address, 0x2000);
  EXPECT_TRUE(lines[0].label);
  EXPECT_EQ(lines[0].text, "far:");
  EXPECT_EQ(lines[1].address, 0x2000);
  EXPECT_EQ(lines[1].text, "2000 81          INC  B");
}

TEST(CodeListingTest, DecodedAgainAtEveryRefreshAndRebuiltWhenNoLineCarriesPc) {
  Rig r(".org 0\n.dw 0xF000\n");
  StateBlock& s = r.t.state();
  s.ram[0] = 0xFF;  // F000 NOP
  s.ram[1] = 0xFF;  // F001 NOP
  s.ram[2] = 0xFF;
  r.list.Refresh(0xF000);
  EXPECT_EQ(r.list.lines()[1].text, "F001 FF          NOP  ");
  // Code written under the list shows at the next refresh, PC still in it.
  s.ram[1] = 0x81;  // INC B
  r.list.Refresh(0xF002);
  EXPECT_EQ(r.First(), 0xF000);
  EXPECT_EQ(r.list.lines()[1].text, "F001 81          INC  B");
  // A three-byte instruction at F000 now covers F001 and F002: no line
  // carries PC, so the list starts at PC.
  s.ram[0] = 0xB8;  // LDw BA, [nnnn]
  r.list.Refresh(0xF002);
  EXPECT_EQ(r.First(), 0xF002);
}

// The cut to 23 lines can leave a label line last, without its instruction:
// PC reaching that address must bring the instruction into the list.
TEST(CodeListingTest, ALabelLineCutFromItsInstructionDoesNotKeepTheList) {
  std::string source = ".org 0\n.dw start\n.org 0x100\nstart: JRS far\n";
  for (int i = 0; i < 21; ++i) source += "       NOP\n";  // 102 ... 116
  source += "far:   INC A\n";                             // 117
  Rig r(source);
  r.labels.Set(0x117, "far");
  r.list.Refresh(0x100);
  const auto& lines = r.list.lines();
  ASSERT_EQ(lines.size(), kListingLines);
  ASSERT_TRUE(lines[22].label);
  EXPECT_EQ(lines[22].address, 0x117);
  EXPECT_EQ(lines[21].address, 0x116);

  r.list.Refresh(0x117);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0].text, "far:");
  EXPECT_EQ(lines[1].address, 0x117);
  EXPECT_FALSE(lines[1].label);
  EXPECT_EQ(lines[1].text, " 117 80          INC  A");
  // An instruction line at PC does keep it.
  r.list.Refresh(0x116);
  EXPECT_EQ(r.First(), 0x116);
  r.list.Refresh(0x117);
  EXPECT_EQ(r.First(), 0x116);
}

TEST(CodeListingTest, StopsAtFfffInsteadOfWrapping) {
  Rig r(".org 0\n.dw 0xFFF0\n");
  r.list.Refresh(0xFFF8);
  const auto& lines = r.list.lines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front().address, 0xFFF8);
  for (const ListingLine& line : lines) EXPECT_GE(line.address, 0xFFF8) << line.text;
  EXPECT_LE(lines.back().address, 0xFFFF);
}

TEST(InstructionInFlightTest, OpFieldForEachStateOfTheSequencer) {
  Rig r(kProgram);
  CpuState& c = r.t.state().cpu;
  EXPECT_EQ(r.d.InstructionInFlightText(c), "");  // right after reset
  r.t.Ticks(1);                                   // one clock into LD SP
  EXPECT_EQ(r.d.InstructionInFlightText(c), "LDw  SP, F800");
  CpuState entry = c;
  entry.operation = kTrap;
  entry.operand1.value = 0x0E;
  EXPECT_EQ(r.d.InstructionInFlightText(entry), "Vector 0E");
  // What a state file may hold there: outside the table shows nothing.
  for (int32_t index : {-1, kInstructionCount, 0x7FFFFFFF}) {
    CpuState odd = c;
    odd.table_index = index;
    EXPECT_EQ(r.d.InstructionInFlightText(odd), "") << index;
  }
  CpuState odd_operation = c;
  odd_operation.operation = kOperationCount;
  EXPECT_EQ(r.d.InstructionInFlightText(odd_operation), "");
}

}  // namespace
}  // namespace orvane
