// .org .db .dw .ds .equ .include .section, labels, the images' shapes and
// the line table.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/temp_dir.h"
#include "tests/tools/asm_test_util.h"

namespace orvane::s88asm {
namespace {

using testing::BytesAt;
using testing::ErrorText;
using testing::SymbolValue;

// Assembles short sources and checks the bytes, symbol values and text tables that come out.
// Directives work on a current address: .org sets it, while data and instructions advance it. Each
// section has an address and an image of its own, but all share one set of symbols. Most sources
// are plain strings; the tests of .include and the line table write real files, because an include
// is looked up relative to the file that names it. Success is asserted together with ErrorText, so
// a source that fails to assemble shows its messages.
TEST(DirectiveTest, DataAndGapsMakeTheImage) {
  const AssemblyResult result = Assemble(
      "  .org 4\n"
      "msg: .db \"a\\\"\\\\\\n\", 0, -1, 'Z'\n"
      "  .dw msg, -2, 0x1234\n"
      "  .ds 2\n"
      "  .ds 1, 0\n"
      "  .org 0x20\n"
      "end: .db 1\n");
  ASSERT_TRUE(result.ok) << ErrorText(result);
  // Nothing written below 4: those bytes read as unwritten ROM.
  EXPECT_EQ(BytesAt(result, 0, 4), std::vector<uint8_t>(4, 0xFF));
  // The .db gives seven bytes at 4 to 10: the string's escapes become one byte each, and -1 is
  // stored as 0xFF. The words follow low byte first, so msg is 04 00 and -2 is FE FF. A .ds
  // without a fill value leaves 0xFF, with one it writes that value, here 0. The last two bytes
  // belong to the gap before 0x20.
  EXPECT_EQ(BytesAt(result, 4, 18),
            (std::vector<uint8_t>{'a', '"', '\\', '\n', 0x00, 0xFF, 'Z', 0x04, 0x00, 0xFE, 0xFF,
                                  0x34, 0x12, 0xFF, 0xFF, 0x00, 0xFF, 0xFF}));
  EXPECT_EQ(result.origin, 4) << "the image starts at its first byte";
  // From 4 to 0x20, both included.
  EXPECT_EQ(result.image.size(), 0x1Du);
  EXPECT_EQ(result.image.back(), 1);
  EXPECT_EQ(SymbolValue(result, "end"), 0x20);
}

TEST(DirectiveTest, ConstantsInAllThreeSpellings) {
  const AssemblyResult result = Assemble(
      "ONE .equ 1\n"
      "  .equ TWO, ONE + 1\n"
      "THREE = TWO + ONE\n"
      "  .db ONE, TWO, THREE\n");
  ASSERT_TRUE(result.ok) << ErrorText(result);
  EXPECT_EQ(result.image, (std::vector<uint8_t>{1, 2, 3}));
  // LabelsCfgText lists labels but not constants, so all three spellings have to leave is_label
  // false.
  for (const Symbol& s : result.symbols) EXPECT_FALSE(s.is_label) << s.name;
}

TEST(DirectiveTest, LabelsAndLocalLabels) {
  const AssemblyResult result = Assemble(
      "  .org 0x100\n"
      "zero: first: NOP\n"
      "@loop: JRS @loop\n"
      "other:\n"
      "@loop: JRS @loop\n"
      "  JRS first@loop\n");
  ASSERT_TRUE(result.ok) << ErrorText(result);
  EXPECT_EQ(SymbolValue(result, "first"), 0x100);
  EXPECT_EQ(SymbolValue(result, "zero"), 0x100);
  EXPECT_EQ(SymbolValue(result, "first@loop"), 0x101);
  EXPECT_EQ(SymbolValue(result, "other@loop"), 0x103);
  // A local label belongs to the nearest ordinary label above it, so both @loop names can exist,
  // and the full name reaches one from outside. The last jump's final byte is at 0x106, and 0x101
  // - 0x106 is -5, stored as 0xFB.
  EXPECT_EQ(BytesAt(result, 0x101, 6), (std::vector<uint8_t>{0xF1, 0xFF, 0xF1, 0xFF, 0xF1, 0xFB}));
}

TEST(DirectiveTest, DirectivesAndMnemonicsInAnyCase) {
  const AssemblyResult result = Assemble("  .ORG 2\n  .DB 7\n  ld a, 5\n  Nop\n");
  ASSERT_TRUE(result.ok) << ErrorText(result);
  EXPECT_EQ(BytesAt(result, 2, 4), (std::vector<uint8_t>{7, 0xB0, 5, 0xFF}));
}

TEST(DirectiveTest, IncludeIsRelativeToTheIncludingFile) {
  orvane::testing::TempDir dir;
  std::filesystem::create_directories(dir.File("lib"));
  dir.Write("main.s", "  .include \"lib/defs.s\"\n  .db VALUE, 9\n");
  dir.Write("lib/defs.s", "VALUE .equ 0x42\n  .include \"more.s\"\n");
  dir.Write("lib/more.s", "  .db 1\n");
  const AssemblyResult result = AssembleFile(dir.File("main.s"));
  ASSERT_TRUE(result.ok) << ErrorText(result);
  // more.s is found in lib, beside defs.s and not beside main.s. Its byte comes first because
  // included text is assembled where the .include stands.
  EXPECT_EQ(result.image, (std::vector<uint8_t>{1, 0x42, 9}));
}

TEST(DirectiveTest, IncludeFailures) {
  orvane::testing::TempDir dir;
  dir.Write("self.s", "  NOP\n  .include \"self.s\"\n");
  dir.Write("missing.s", "\n  .include \"nowhere.s\"\n");
  EXPECT_EQ(ErrorText(AssembleFile(dir.File("self.s"))),
            dir.File("self.s") + ":2: 'self.s' includes itself\n");
  EXPECT_EQ(ErrorText(AssembleFile(dir.File("missing.s"))),
            dir.File("missing.s") + ":2: cannot open include file 'nowhere.s'\n");
  EXPECT_EQ(ErrorText(AssembleFile(dir.File("absent.s"))),
            dir.File("absent.s") + ": cannot open file\n");
  EXPECT_EQ(ErrorText(Assemble("  .include \"x.s\"\n", "t.s")),
            "t.s:1: '.include' works only when assembling a file\n");
}

// A wristapp's source: its code block runs in RAM, its PAR record is a
// second image that takes the code's addresses, and each image starts at
// its own first byte.
TEST(DirectiveTest, SectionsAreImagesOfTheirOwnSharingTheSymbols) {
  const AssemblyResult result = Assemble(
      "        .org 0xF430\n"
      "block:  .dw end - block\n"
      "entry:  RET\n"
      "        .section par\n"
      "        .db 0\n"
      "field:  .dw entry, DB_SIZE\n"
      "        .section db\n"
      "        .org 2\n"
      "count:  .db 7\n"
      "        .section main\n"
      "end:\n"
      "        .section par\n"
      "        .db count\n"
      "DB_SIZE .equ 3\n");
  ASSERT_TRUE(result.ok) << ErrorText(result);
  EXPECT_EQ(result.origin, 0xF430);
  // Returning to main carries on where it stopped, so 'end' is 0xF433 and end - block is 3.
  EXPECT_EQ(result.image, (std::vector<uint8_t>{3, 0, 0xF8}));
  ASSERT_EQ(result.sections.size(), 2u);
  const SectionImage* par = result.Section("par");
  ASSERT_NE(par, nullptr);
  EXPECT_EQ(par->origin, 0);
  // The 0 is followed by entry (0xF432), then DB_SIZE, defined only on the last line. The final 2
  // is the address of count in section db, not the 7 stored there.
  EXPECT_EQ(par->bytes, (std::vector<uint8_t>{0, 0x32, 0xF4, 3, 0, 2})) << "each keeps its place";
  const SectionImage* db = result.Section("db");
  ASSERT_NE(db, nullptr);
  EXPECT_EQ(db->origin, 2);
  EXPECT_EQ(db->bytes, (std::vector<uint8_t>{7}));
  EXPECT_EQ(result.Section("none"), nullptr);
  // labels.cfg names the main image's addresses only.
  EXPECT_EQ(LabelsCfgText(result), "block=F430\nentry=F432\nend=F433\n");
  EXPECT_EQ(SymbolValue(result, "field"), 1);

  EXPECT_EQ(
      ErrorText(Assemble("  .section\n  .section 1\n  .section a, b\n  .section @x\n", "s.s")),
      "s.s:1: '.section' takes one NAME\n"
      "s.s:2: '.section' takes one NAME\n"
      "s.s:3: '.section' takes one NAME\n"
      "s.s:4: '.section' takes one NAME\n");
  // Overlaps are found within an image, never across two.
  EXPECT_TRUE(Assemble("  .db 1\n  .section two\n  .db 2\n").ok);
  EXPECT_EQ(ErrorText(Assemble("  .section two\n  .db 1\n  .section main\n  .db 2\n"
                               "  .section two\n  .org 0\n  .db 3\n",
                               "o.s")),
            "o.s:7: bytes at 0x0000 overlap bytes already placed there by o.s:2\n");
}

// The line table: each instruction of the main image with its file and line,
// an included file by the path it was opened with, made plain ("a/../b" as
// "b"); data and the other sections have none.
TEST(DirectiveTest, LineTableNamesEveryInstructionsSourceLine) {
  orvane::testing::TempDir dir;
  std::filesystem::create_directory(dir.File("src"));
  std::filesystem::create_directory(dir.File("lib"));
  dir.Write("lib/part.s", "twice:  ADD A, A\n        RET\n");
  dir.Write("src/main.s",
            "        .org 0x100\n"
            "start:  LD A, 1\n"
            "        .db 9\n"
            "        .include \"../lib/part.s\"\n"
            "        .section other\n"
            "        NOP\n"
            "        .section main\n"
            "        JRS start\n");
  const AssemblyResult result = AssembleFile(dir.File("src/main.s"));
  ASSERT_TRUE(result.ok) << ErrorText(result);
  const std::string main = dir.File("src/main.s");
  const std::string part = dir.File("lib/part.s");
  // LD A, 1 takes 0100 and 0101, and the .db takes 0102, which has no entry. The NOP in section
  // other moves nothing in main, so the JRS follows the included RET directly. Its line is 8
  // because the included file's lines are not counted in main.s.
  EXPECT_EQ(LineTableText(result), "0100=" + main + ":2\n" + "0103=" + part + ":1\n" +
                                       "0104=" + part + ":2\n" + "0105=" + main + ":8\n");
}

}  // namespace
}  // namespace orvane::s88asm
