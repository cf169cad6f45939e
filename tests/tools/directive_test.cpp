// .org .db .dw .ds .equ .include, labels, and the image's shape.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/temp_dir.h"
#include "tests/tools/asm_test_util.h"

namespace orvane::s88asm {
namespace {

using testing::BytesAt;
using testing::ErrorText;
using testing::SymbolValue;

// Assembles small sources and checks the bytes and symbols that the directives and labels produce.
// Most tests use strings; the include tests write real files, because an include path is looked up
// from the file that names it. Images start at address 0, so tests that begin higher read them
// through BytesAt with an address.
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
  // The .db fills 4 to 10, its string being four characters once the escapes are read. The .dw
  // fills 11 to 16, low byte first, with msg = 4 giving 04 00. A .ds without a value leaves 0xFF
  // at 17 and 18, the one with 0 writes 19, and the last two bytes are the gap before 0x20.
  EXPECT_EQ(BytesAt(result, 4, 18),
            (std::vector<uint8_t>{'a', '"', '\\', '\n', 0x00, 0xFF, 'Z', 0x04, 0x00, 0xFE, 0xFF,
                                  0x34, 0x12, 0xFF, 0xFF, 0x00, 0xFF, 0xFF}));
  EXPECT_EQ(result.image.size(), 0x21u);
  EXPECT_EQ(result.image[0x20], 1);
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
  // Constants must not be marked as labels, or they would be listed in the labels file.
  for (const Symbol& s : result.symbols) EXPECT_FALSE(s.is_label) << s.name;
}

TEST(DirectiveTest, LabelsAndLocalLabels) {
  // A local label belongs to the nearest ordinary label above it, so the two @loop do not clash,
  // and the first is first@loop, not zero@loop.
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
  // A JRS to itself is FF, -1 from its last byte. The last JRS ends at 0x106, and 0x101 - 0x106 =
  // -5, which is FB.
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
  // The 1 from more.s comes first because included lines take the place of the .include. more.s is
  // found beside defs.s in lib, not beside main.s.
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
  // No line was read, so the message has no line number.
  EXPECT_EQ(ErrorText(AssembleFile(dir.File("absent.s"))),
            dir.File("absent.s") + ": cannot open file\n");
  // Source given as a string has no directory to search, even when it is given a file name.
  EXPECT_EQ(ErrorText(Assemble("  .include \"x.s\"\n", "t.s")),
            "t.s:1: '.include' works only when assembling a file\n");
}

}  // namespace
}  // namespace orvane::s88asm
