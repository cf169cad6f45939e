// Errors carry file and line, and assembly goes on to find them all.
#include <gtest/gtest.h>

#include "tests/tools/asm_test_util.h"

namespace orvane::s88asm {
namespace {

using testing::ErrorText;

// Assembles sources that are wrong on many lines and compares the whole error text, so the
// wording, the line numbers and the order of the messages all count. The file name passed to
// Assemble serves to label the messages; the source itself is the string. Inserting a line into a
// source therefore shifts the numbers expected below it. The later checks turn to placement: which
// addresses may hold bytes or labels, and what image results.
TEST(DiagnosticsTest, EveryErrorOfTheFileIsListed) {
  const AssemblyResult result = Assemble(
      "start:  NOP\n"
      "        LDX A,B\n"
      "        LD A, SP\n"
      "        JRS loop\n"
      "        LD A, 300\n"
      "        LD BA, 70000\n"
      "        LD [IX-129], A\n"
      "        LD A, [BR:0x120]\n"
      "        LD A, [0x10000]\n"
      "        JP 0x1234\n"
      "        PUSH\n"
      "        RET A\n"
      "        BAD\n"
      "        .db 256, \"ok\", -129\n"
      "        .dw 0x10000\n"
      "        .fill 3\n"
      "start:  NOP\n"
      "A:      NOP\n"
      "        LD A, [HL+1]\n"
      "        .db \"open\n",
      "demo.s");
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(ErrorText(result),
            "demo.s:2: unknown instruction 'LDX A,B'\n"
            "demo.s:3: no form of LD takes A, SP\n"
            "demo.s:4: undefined symbol 'loop'\n"
            "demo.s:5: value 300 does not fit in a byte\n"
            "demo.s:6: value 70000 does not fit in a word\n"
            "demo.s:7: displacement -129 does not fit in a signed byte\n"
            "demo.s:8: value 288 does not fit in a byte ([BR:nn] takes the low byte)\n"
            "demo.s:9: address 65536 is not 0 to 0xFFFF\n"
            "demo.s:10: vector cell 4660 is not 0 to 255 (JP nn goes through the word at 00nn)\n"
            "demo.s:11: no form of PUSH takes no operands\n"
            "demo.s:12: no form of RET takes A\n"
            "demo.s:13: unknown instruction 'BAD'\n"
            "demo.s:14: value 256 does not fit in a byte\n"
            "demo.s:14: value -129 does not fit in a byte\n"
            "demo.s:15: value 65536 does not fit in a word\n"
            "demo.s:16: unknown directive '.fill'\n"
            "demo.s:17: symbol 'start' is already defined at demo.s:1\n"
            "demo.s:18: 'A' is a register name and cannot be a symbol\n"
            "demo.s:19: no form of LD takes A, [HL+1]\n"
            "demo.s:20: missing closing '\"'\n");
}

TEST(DiagnosticsTest, PlacementErrors) {
  const AssemblyResult result = Assemble(
      "        .org 0x10\n"
      "        .db 1, 2, 3\n"
      "        .org 0x12\n"
      "        .dw 0\n"
      "        .org 0xFFFF\n"
      "        NOP\n"
      "        NOP\n"
      "        .org later\n"
      "later:  .org 0x10000\n"
      "        .ds -1\n",
      "place.s");
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(ErrorText(result),
            "place.s:4: bytes at 0x0012 overlap bytes already placed there by place.s:2\n"
            "place.s:7: code at 0x10000 is outside the address space (0x0000 to 0xFFFF)\n"
            "place.s:8: '.org' needs 'later' defined above it, from values known there\n"
            "place.s:9: label 'later' at 0x10001 is outside the address space\n"
            "place.s:9: '.org' address 65536 is not 0 to 0xFFFF\n"
            "place.s:10: '.ds' count -1 is negative\n");
  // Any address can hold bytes, the last one included: a wristapp's code
  // runs in RAM. The image then spans its first byte to its last.
  const AssemblyResult wide = Assemble("  .org 0x0010\n  .db 1\n  .org 0xFFFF\n  .db 2\n");
  ASSERT_TRUE(wide.ok) << ErrorText(wide);
  EXPECT_EQ(wide.origin, 0x10);
  // Both ends count: 0xFFFF - 0x10 + 1 bytes.
  EXPECT_EQ(wide.image.size(), 0x10000u - 0x10);
  EXPECT_EQ(wide.image.front(), 1);
  EXPECT_EQ(wide.image[1], 0xFF) << "a gap";
  EXPECT_EQ(wide.image.back(), 2);
}

// Labels may sit above the ROM (RAM addresses) as long as no byte goes there.
TEST(DiagnosticsTest, LabelsOutsideTheRomAreFine) {
  const AssemblyResult result = Assemble("  .org 0xF000\nbuffer:\n  .org 0\n  LD IX, buffer\n");
  ASSERT_TRUE(result.ok) << ErrorText(result);
  // The .org and the label at 0xF000 place no bytes, so the image stays at the three bytes of the
  // LD, with the address low byte first.
  EXPECT_EQ(result.image, (std::vector<uint8_t>{0xC6, 0x00, 0xF0}));
}

}  // namespace
}  // namespace orvane::s88asm
