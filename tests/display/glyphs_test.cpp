// The watch's three character sets and the dump cells built from them.
#include "devices/fonts/glyphs.h"

#include <gtest/gtest.h>

#include "devices/fonts/dump_lines.h"

namespace orvane::testing {
namespace {

struct GlyphCase {
  int code;
  int set;
  char32_t expected;
};

TEST(GlyphsTest, CharacterOfEachCode) {
  // clang-format off
  const GlyphCase cases[] = {
      // Segment set: digits, letters, then " -+:[]$"; 43 entries.
      {0, 1, U'0'}, {10, 1, U'A'}, {17, 1, U'H'}, {35, 1, U'Z'}, {36, 1, U' '},
      {37, 1, U'-'}, {39, 1, U':'}, {42, 1, U'$'}, {43, 1, U' '}, {0x2B, 1, U' '},
      // Small dot-matrix set: digits, a space, letters, ASCII punctuation, "$".
      {9, 2, U'9'}, {10, 2, U' '}, {11, 2, U'A'}, {17, 2, U'G'}, {36, 2, U'Z'},
      {37, 2, U'!'}, {51, 2, U'/'}, {52, 2, U':'}, {58, 2, U'@'}, {59, 2, U'['},
      {60, 2, U'\\'}, {64, 2, U'`'}, {65, 2, U'{'}, {68, 2, U'~'}, {69, 2, U'$'},
      // ... and the few Windows-1252 characters, gaps as the placeholder.
      {70, 2, U'\u20AC'}, {71, 2, U'\u00A3'}, {72, 2, 0x7F}, {73, 2, U'\u00C4'},
      {74, 2, 0x7F}, {75, 2, 0x7F}, {76, 2, U'\u00E7'}, {77, 2, U'\u00F1'},
      {78, 2, U'\u00F6'}, {79, 2, 0x7F}, {84, 2, 0x7F}, {85, 2, U'\u00B0'}, {86, 2, U' '},
      // Big dot-matrix set: "0123456789 AILPST.:-".
      {10, 3, U' '}, {11, 3, U'A'}, {14, 3, U'P'}, {17, 3, U'.'}, {19, 3, U'-'}, {20, 3, U' '},
      // Out of every set: a space.
      {-1, 2, U' '}, {255, 2, U' '}, {5, 0, U' '}, {5, 4, U' '},
  };
  // clang-format on
  for (const GlyphCase& c : cases) {
    EXPECT_EQ(GlyphChar(c.code, c.set), c.expected) << "code " << c.code << " set " << c.set;
  }
}

TEST(GlyphsTest, CodeOfATypedCharacter) {
  // Every character a set shows types back as the first code showing it.
  for (int set = 1; set <= 3; ++set) {
    for (int code = 0; code < 86; ++code) {
      const char32_t c = GlyphChar(code, set);
      if (c == kNoGlyph) continue;
      const int typed = GlyphCode(c, set);
      ASSERT_GE(typed, 0) << code << " set " << set;
      EXPECT_LE(typed, code);
      EXPECT_EQ(GlyphChar(typed, set), c);
    }
  }
  const GlyphCase cases[] = {
      {17, 2, U'g'},      {17, 2, U'G'}, {40, 2, U'$'},  // the first of the two dollars
      {78, 2, U'\u00F6'}, {10, 2, U' '}, {36, 1, U' '}, {11, 3, U'a'},
      {-1, 3, U'x'},      {-1, 1, U'!'}, {-1, 2, 0x7F}, {-1, 2, U'\u00E4'},  // no small a-umlaut
      {-1, 0, U'A'},
  };
  for (const GlyphCase& c : cases) {
    EXPECT_EQ(GlyphCode(c.expected, c.set), c.code)
        << "U+" << std::hex << static_cast<uint32_t>(c.expected) << " set " << c.set;
  }
}

struct CellCase {
  int value;
  int kind;
  const char* expected;
};

TEST(GlyphsTest, FormatCell) {
  const CellCase cases[] = {
      {-1, 0, "--"},           {-1, 1, "-"},        {-1, 2, "-"},   {-1, 3, "-"},   {0x0A, 0, "0A"},
      {0xFF, 0, "FF"},         {0, 0, "00"},        {11, 1, "B"},   {0x11, 3, "."}, {72, 2, "\x7F"},
      {70, 2, "\xE2\x82\xAC"}, {85, 2, "\xC2\xB0"}, {0x2B, 1, " "},
  };
  for (const CellCase& c : cases) {
    EXPECT_EQ(FormatCell(c.value, c.kind), c.expected) << c.value << " kind " << c.kind;
  }
}

}  // namespace
}  // namespace orvane::testing
