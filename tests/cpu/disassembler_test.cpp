/*
 * Assembles short programs into a test machine and compares the text the disassembler reads back
 * from its memory with the expected text. A listing holds the machine together with a label table,
 * and a disassembler is built over both for each request, so labels set after assembly still show
 * in the text. The later tests leave the machine aside: they parse label text from a stream, then
 * load label files from the host disk, including paths that must be refused.
 */
#include "cpu/disassembler.h"

#include <gtest/gtest.h>

#include <sstream>

#include "cpu/labels.h"
#include "platform/file_system.h"
#include "tests/support/failing_disk.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_machine.h"

namespace orvane {
namespace {

using testing::TestMachine;

// The program's lines, each disassembled at its address.
struct Listing {
  // The body needs its own .org: without one its code would follow the two-byte vector, at address
  // 2.
  explicit Listing(const std::string& body) : t(".org 0\n.dw 0x100\n" + body) {}
  // Gives only mnemonic and operands: the bytes at the address select a table entry, which is then
  // formatted with the operands found there. The address must be the first byte of an instruction.
  std::string Text(int address) {
    Disassembler d(t.machine().bus(), t.machine().instruction_table(), labels);
    const InstructionEntry& e = t.machine().instruction_table()[d.DecodeIndex(address)];
    return d.InstructionText(e, address);
  }
  std::string Line(int address) {
    Disassembler d(t.machine().bus(), t.machine().instruction_table(), labels);
    return d.DisassembleLine(address).text;
  }
  TestMachine t;
  Labels labels;
};

TEST(DisassemblerTest, InstructionTexts) {
  // The addresses follow from the encoded lengths: LD BA, [0x1234] at 1001 takes three bytes, so
  // PUSH_ALL is at 1004. Changing one instruction moves those after it and their cases below.
  Listing l(
      ".org 0x1000\n"
      "  LD A, B\n"                 // 1000
      "  LD BA, [0x1234]\n"         // 1001
      "  PUSH_ALL\n"                // 1004
      "  NOP\n"                     // 1006
      "  LD A, [IX-0x10]\n"         // 1007
      "  LD [BR:0x3C], A\n"         // 100A
      "  ADD BA, 0x12AB\n"          // 100C
      "  JP 0x3C\n"                 // 100F
      "  INT 0x30\n"                // 1011
      "  CALL [0x2000]\n");         // 1013
  // Mnemonics are padded to four columns plus a blank, hence the trailing blanks without operands.
  // An index offset shows as its raw byte: -0x10 is 0x100 - 0x10 = F0.
  struct Case {
    int address;
    const char* text;
  } cases[] = {
      {0x1000, "LD   A, B"},      {0x1001, "LDw  BA, [1234]"}, {0x1004, "PUSH_ALL "},
      {0x1006, "NOP  "},          {0x1007, "LD   A, [IX+F0]"}, {0x100A, "LD   [BR:3C], A"},
      {0x100C, "ADDw BA, 12AB"},  {0x100F, "JP   3C"},         {0x1011, "INT  30"},
      {0x1013, "CALL [2000]"},
  };
  for (const Case& c : cases) EXPECT_EQ(l.Text(c.address), c.text) << std::hex << c.address;
}

// The expected text holds the absolute target, backward, forward or the branch itself, not the
// encoded displacement.
TEST(DisassemblerTest, BranchTargetsAreWhereTheBranchGoes) {
  Listing l(
      ".org 0x1000\n  JRS 0x0FFF\n"
      ".org 0x1100\n  JRS LT, 0x1112\n"
      ".org 0x1200\n  CARS LE, 0x1190\n"
      ".org 0x2000\n  JRL 0x1FFF\n"
      ".org 0x2100\n  DJR NZ, 0x2100\n");
  EXPECT_EQ(l.Text(0x1000), "JRS  0FFF");
  EXPECT_EQ(l.Text(0x1100), "JRS  LT, 1112");
  EXPECT_EQ(l.Text(0x1200), "CARS LE, 1190");
  EXPECT_EQ(l.Text(0x2000), "JRL  1FFF");
  EXPECT_EQ(l.Text(0x2100), "DJR  NZ, 2100");
}

TEST(DisassemblerTest, LabelsNameTargetsAndAddresses) {
  Listing l(".org 0x1000\n  CARS C, 0x1010\n  CALL [0x2000]\n  LD A, [0x3000]\n  LD A, 0x10\n");
  l.labels.Set(0x1010, "L1");
  l.labels.Set(0x2000, "vector");
  l.labels.Set(0x3000, "data");
  l.labels.Set(0x0010, "sixteen");  // an immediate is never a label
  EXPECT_EQ(l.Text(0x1000), "CARS C, L1");
  EXPECT_EQ(l.Text(0x1002), "CALL [vector]");
  EXPECT_EQ(l.Text(0x1005), "LD   A, [data]");
  EXPECT_EQ(l.Text(0x1009), "LD   A, 10");
}

TEST(DisassemblerTest, ListingLines) {
  // LD takes three bytes, its address stored low byte first (34 12), and NOP one, so the .db pair
  // starts at 0x104. The byte column has room for four bytes, which keeps the mnemonics aligned.
  Listing l(".org 0x100\n  LD BA, [0x1234]\n  NOP\n  .db 0xCE, 0x70\n");
  Disassembler d(l.t.machine().bus(), l.t.machine().instruction_table(), l.labels);
  DisassembledLine line = d.DisassembleLine(0x100);
  EXPECT_EQ(line.text, " 100 B8 34 12    LDw  BA, [1234]");
  EXPECT_EQ(line.next_address, 0x103);
  // A byte pair that is no instruction still gets a line showing both bytes.
  EXPECT_EQ(d.DisassembleLine(0x104).text, " 104 CE 70       BAD  ");
  // Disassembly leaves no trace in the access flags.
  EXPECT_EQ(l.t.machine().bus().access_flags()[0x101], 0);
}

TEST(LabelsTest, LinesOfTheLabelsFile) {
  std::istringstream in(
      "LOOP=0F00\n"
      "X =12\n"
      "Y = 34\n"    // a blank after "=": ignored
      "Y=1234;c\n"  // a semicolon in the address part: ignored
      "Z=10000\n"   // above FFFF
      "W=0FFFF\n"
      "no equals sign\n"
      "  spaced name  =abcd\r\n"
      "blank=   \n"
      "   =0300\n"  // only blanks: no label
      "first=0400\n"
      "second=0400\n"
      "BIG=002345\n"  // the whole address part: 0x2345
      "SIX=012345\n"  // above FFFF, not 0x1234
      "LONG=0000000000000ABC\n"
      "HUGE=FFFFFFFFFFFFFFFFFFFF0\n"
      "TAIL=0500 \n"  // a blank after the digits
      "E=\n");
  Labels labels;
  labels.Read(in);
  EXPECT_EQ(labels.At(0x0F00), "LOOP");
  EXPECT_EQ(labels.At(0x0012), "X");
  EXPECT_EQ(labels.At(0x0034), "");
  EXPECT_EQ(labels.At(0x1234), "");
  // Empty address parts such as "E=" must not be taken as address 0.
  EXPECT_EQ(labels.At(0x0000), "");
  EXPECT_EQ(labels.At(0xFFFF), "W");
  // Blanks around the name and the carriage return are dropped, and lower-case digits count.
  EXPECT_EQ(labels.At(0xABCD), "spaced name");
  EXPECT_EQ(labels.At(0x0300), "");
  // Of two labels for one address, the later line wins.
  EXPECT_EQ(labels.At(0x0400), "second");
  // SIX comes later and its low 16 bits are 2345 too, so BIG would be replaced if SIX were cut to
  // size instead of ignored.
  EXPECT_EQ(labels.At(0x2345), "BIG");
  EXPECT_EQ(labels.At(0x0234), "");
  EXPECT_EQ(labels.At(0x0ABC), "LONG");
  // The low 16 bits of HUGE, where an overflowing parse could put it.
  EXPECT_EQ(labels.At(0xFFF0), "");
  EXPECT_EQ(labels.At(0x0500), "");
  // A rejected label could land at an unexpected address, so the whole 64K range is searched.
  for (int a = 0; a < 0x10000; ++a) {
    if (labels.At(a) == "SIX" || labels.At(a) == "HUGE" || labels.At(a) == "E") ADD_FAILURE() << a;
  }
}

// A missing file, a FIFO, a device or a file too large to be text cannot be
// opened: no labels, and no read that blocks or takes the machine's memory.
TEST(LabelsTest, AFileThatCannotBeOpenedLeavesNoLabels) {
  testing::TempDir dir;
  testing::MakeFifo(dir.File("fifo.cfg"));
  testing::MakeSparseFile(dir.File("huge.cfg"), kTextFileLimit + 1);
  // Opening a FIFO without a writer can block and /dev/zero has no end, so a time limit guards the
  // loop.
  testing::WithinSeconds(10, [&] {
    const std::string files[] = {dir.File("none.cfg"), dir.File("fifo.cfg"), "/dev/zero",
                                 dir.File("huge.cfg")};
    for (const std::string& file : files) {
      Labels labels;
      EXPECT_FALSE(labels.LoadLabels(HostDisk(), file)) << file;
      EXPECT_EQ(labels.At(0), "");
    }
  });
  // An ordinary file loads, and address 0 can hold a label, which gives the empty results at 0
  // above their meaning.
  dir.Write("labels.cfg", "START=0\n");
  Labels labels;
  EXPECT_TRUE(labels.LoadLabels(HostDisk(), dir.File("labels.cfg")));
  EXPECT_EQ(labels.At(0), "START");
}

}  // namespace
}  // namespace orvane
