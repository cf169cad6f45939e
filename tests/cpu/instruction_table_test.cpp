/*
 * Checks the instruction table in its raw form and after validation. InstructionTableSource
 * supplies the entries; ValidateInstructionTable then fills in where each operand's bytes lie and
 * reports any size that disagrees with the operand types. TableIndexOf turns opcode bytes into an
 * index, and the name functions give the text for operations and operands. Tests that validate or
 * change entries work on their own copy, so the source table stays intact for the others.
 */
#include "cpu/instruction_table.h"

#include <gtest/gtest.h>

#include "platform/messages.h"

namespace orvane {
namespace {

// Returns a validated copy. The expectation makes the calling test fail if any entry has a size
// mismatch, but the copy is still returned and the test carries on.
InstructionTable Validated() {
  InstructionTable table = InstructionTableSource();
  RecordingMessages messages;
  ValidateInstructionTable(table, messages);
  EXPECT_TRUE(messages.infos.empty());
  return table;
}

// A hand-typed sample of cells: index, size, cycles, operation, operand types.
TEST(InstructionTableTest, SampleCells) {
  // Indexes below 0x100 are plain opcodes, those from 0x100 follow the prefix CE and those from
  // 0x200 the prefix CF. The size counts the prefix, so HALT at 0x1AE (CE AE) takes 2 bytes.
  struct Cell {
    int index, size, cycles, operation, type1, type2;
  } cells[] = {
      {0x000, 1, 2, kAdd, kRegA, kRegA},        {0x005, 3, 4, kAdd, kRegA, kAbs16},
      {0x040, 1, 1, kLd, kRegA, kRegA},         {0x07C, 1, 2, kBad, kNoOperand, kNoOperand},
      {0x087, 1, 2, kIncw, kRegSP, kNoOperand}, {0x0B8, 3, 3, kLdw, kRegBA, kAbs16},
      {0x0CE, 1, 2, kBad, kNoOperand, kNoOperand}, {0x0DD, 3, 4, kLd, kBrAddr, kImm8},
      {0x0E0, 2, 2, kCars, kCondC, kImm8},      {0x0F0, 2, 4, kCars, kImm8, kNoOperand},
      {0x0F2, 3, 5, kCarl, kImm16, kNoOperand}, {0x0FB, 3, 7, kCall, kAbs16, kNoOperand},
      {0x0FD, 2, 4, kJp, kImm8, kNoOperand},    {0x0FF, 1, 2, kNop, kNoOperand, kNoOperand},
      {0x105, 3, 5, kAdd, kIndHL, kImm8},       {0x134, 2, 3, kCp, kIndHL, kRegA},
      {0x1AE, 2, 3, kHalt, kNoOperand, kNoOperand}, {0x1B0, 3, 2, kAnd, kRegB, kImm8},
      {0x1B4, 3, 3, kOr, kRegB, kImm8},         {0x1D4, 4, 5, kLd, kAbs16, kRegA},
      {0x1D8, 2, 12, kMlt, kNoOperand, kNoOperand}, {0x1D9, 2, 13, kDiv, kNoOperand, kNoOperand},
      {0x1E0, 3, 3, kJrs, kCondLT, kImm8},      {0x1FF, 3, 3, kCars, kCondNF3, kImm8},
      {0x200, 2, 4, kAddw, kRegBA, kRegBA},     {0x26E, 4, 4, kLdw, kRegSP, kImm16},
      {0x2B8, 2, 12, kPushAll, kNoOperand, kNoOperand}, {0x2B9, 2, 15, kPushAle, kNoOperand, kNoOperand},
      {0x2F5, 2, 2, kLdw, kRegHL, kRegPC},      {0x2FF, 2, 2, kBad, kNoOperand, kNoOperand},
  };
  const InstructionTable& t = InstructionTableSource();
  for (const Cell& c : cells) {
    const InstructionEntry& e = t[c.index];
    EXPECT_EQ(e.size, c.size) << std::hex << c.index;
    EXPECT_EQ(e.cycles, c.cycles) << std::hex << c.index;
    EXPECT_EQ(e.operation, c.operation) << std::hex << c.index;
    EXPECT_EQ(e.operand_type1, c.type1) << std::hex << c.index;
    EXPECT_EQ(e.operand_type2, c.type2) << std::hex << c.index;
  }
}

// Offsets count from the first byte of the instruction, prefix included, and 0 means that the
// operand has no bytes of its own. Entry 0x105 is prefix, opcode, immediate, so its second operand
// is at 2; 0x0DD has no prefix, so its address byte is at 1 and its immediate at 2.
TEST(InstructionTableTest, ValidationComputesOperandOffsets) {
  InstructionTable t = Validated();
  struct Case {
    int index, offset1, offset2;
  } cases[] = {{0x105, 0, 2}, {0x0DD, 1, 2}, {0x1D4, 2, 0}, {0x005, 0, 1}, {0x040, 0, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(t[c.index].operand1_offset, c.offset1) << std::hex << c.index;
    EXPECT_EQ(t[c.index].operand2_offset, c.offset2) << std::hex << c.index;
  }
}

// Prefix, opcode and one immediate byte make 3, against the 4 planted here. The computed size
// appears in the message but is not written back to the entry.
TEST(InstructionTableTest, AWrongSizeIsReportedAndKept) {
  InstructionTable t = InstructionTableSource();
  t[0x105].size = 4;
  RecordingMessages messages;
  ValidateInstructionTable(t, messages);
  ASSERT_EQ(messages.infos.size(), 1u);
  EXPECT_EQ(messages.infos[0],
            "Invalid size for instruction ADD [HL], nn\r\nsize on array 4, calculated 3");
  EXPECT_EQ(t[0x105].size, 4);
}

// CE adds 256 to the second byte and CF adds 512, so CF FF gives 512 + 255 = 767. After any other
// first byte the second is ignored, even if it looks like a prefix.
TEST(InstructionTableTest, IndexOfPrefixedOpcodes) {
  EXPECT_EQ(TableIndexOf(0xCE, 0x00), 256);
  EXPECT_EQ(TableIndexOf(0xCF, 0xFF), 767);
  EXPECT_EQ(TableIndexOf(0x12, 0xCE), 0x12);
}

// The comparison is by text, not by pointer, and an absent operand must give an empty string: a
// null pointer would fail.
TEST(InstructionTableTest, NamesOfOperationsAndOperands) {
  EXPECT_STREQ(OperationName(kPushAll), "PUSH_ALL");
  EXPECT_STREQ(OperationName(kLdw), "LDw");
  EXPECT_STREQ(OperationName(kTrap), "TRAP");
  EXPECT_STREQ(OperandTypeName(kBrAddr), "[BR:nn]");
  EXPECT_STREQ(OperandTypeName(kNoOperand), "");
  EXPECT_STREQ(OperandTypeName(kCondNF3), "NF3");
}

}  // namespace
}  // namespace orvane
