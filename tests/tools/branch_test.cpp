// Relative branches take a target address; the displacement is counted from
// the branch's last byte.
#include <gtest/gtest.h>

#include "tests/support/test_machine.h"
#include "tests/tools/asm_test_util.h"

namespace orvane::s88asm {
namespace {

using testing::BytesAt;
using testing::ErrorText;

struct BranchCase {
  const char* source;  // assembled from 0x1000 on
  int address;         // where to look
  std::vector<uint8_t> bytes;
};

TEST(BranchTest, DisplacementsCountFromTheLastByte) {
  const BranchCase cases[] = {
      {"  JRS 0x0FFF\n", 0x1000, {0xF1, 0xFE}},
      {"  JRS LT, 0x1012\n", 0x1000, {0xCE, 0xE0, 0x10}},
      {"  .org 0x2000\n  JRL 0x1FFF\n", 0x2000, {0xF3, 0xFD, 0xFF}},
      // Forward to a label defined later, and backward to one above.
      {"  JRS C, next\n  NOP\nnext: NOP\n", 0x1000, {0xE4, 0x02, 0xFF, 0xFF}},
      {"back: NOP\n  DJR NZ, back\n", 0x1000, {0xFF, 0xF5, 0xFE}},
      {"  CARS NC, $\n", 0x1000, {0xE1, 0xFF}},
      {"  CARS F2, $\n", 0x1000, {0xCE, 0xFA, 0xFE}},
      {"  CARL $+0x2000\n", 0x1000, {0xF2, 0xFE, 0x1F}},
      // The reach of a byte displacement, at both ends.
      {"  JRS $+128\n", 0x1000, {0xF1, 0x7F}},
      {"  JRS $-127\n", 0x1000, {0xF1, 0x80}},
      {"  JRS NF3, $+129\n", 0x1000, {0xCE, 0xEF, 0x7F}},
      // A word displacement reaches everywhere by wrapping.
      {"  JRL NZ, 0xBFFF\n", 0x1000, {0xEF, 0xFD, 0xAF}},
      // A condition name is a symbol where no condition can stand.
      {"  JRS Z\nZ:\n", 0x1000, {0xF1, 0x01}},
      // JP nn and INT nn name a vector cell, CALL [nnnn] the cell's address.
      {"  JP 0x10\n  INT 0x20\n  CALL [0x1234]\n  JP HL\n",
       0x1000,
       {0xFD, 0x10, 0xFC, 0x20, 0xFB, 0x34, 0x12, 0xF4}},
  };
  for (const BranchCase& c : cases) {
    SCOPED_TRACE(c.source);
    const AssemblyResult result = Assemble(std::string("  .org 0x1000\n") + c.source);
    ASSERT_TRUE(result.ok) << ErrorText(result);
    EXPECT_EQ(BytesAt(result, c.address, static_cast<int>(c.bytes.size())), c.bytes);
  }
}

TEST(BranchReachTest, TargetsOutOfReachNameTheDistance) {
  const AssemblyResult result = Assemble(
      "  .org 0x1000\n"
      "  JRS $+129\n"
      "  JRS $-128\n"
      "  CARS Z, far\n"
      "  .org 0x1100\n"
      "far:\n",
      "reach.s");
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(ErrorText(result),
            "reach.s:2: branch target 0x1081 is out of reach: distance 128, must be -128 to 127\n"
            "reach.s:3: branch target 0x0F82 is out of reach: distance -129, must be -128 to 127\n"
            "reach.s:4: branch target 0x1100 is out of reach: distance 251, must be -128 to 127\n");
}

// The CPU lands where the assembler aimed: loops, calls and long jumps run
// to the end label with the expected count in A.
TEST(BranchRunTest, BranchesLandOnTheirLabels) {
  orvane::testing::TestMachine tm(
      "        .org 0\n"
      "        .dw start\n"
      "        .org 0x100\n"
      "start:  LD SP, 0xF800\n"
      "        LD B, 3\n"
      "        LD A, 0\n"
      "again:  INC A\n"
      "        DJR NZ, again\n"
      "        CARL add10\n"
      "        CARS add10\n"
      "        CP A, 23\n"
      "        JRS NZ, wrong\n"
      "        JRL done\n"
      "wrong:  LD A, 0xEE\n"
      "        JRS wrong\n"
      "add10:  ADD A, 10\n"
      "        RET\n"
      "        .org 0x3000\n"
      "done:   NOP\n");
  tm.RunUntilPc(tm.Symbol("done"), 10000);
  EXPECT_EQ(tm.regs().a, 23);
}

}  // namespace
}  // namespace orvane::s88asm
