// The watch's three character sets. The firmware keeps text as glyph codes,
// indexes into a font of its own; these turn a code into the character it
// shows.
#pragma once

#include <string>

namespace orvane {

enum CharacterSet {
  kSegmentSet = 1,         // the digits' segment characters, 43 entries
  kSmallDotMatrixSet = 2,  // small dot-matrix characters, 86 entries
  kBigDotMatrixSet = 3,    // big dot-matrix characters, 20 entries
};

// The glyph the watch has no printable character for: the viewers show it as
// a placeholder.
inline constexpr char32_t kNoGlyph = 0x7F;

// The character of code in set 1-3, as a Unicode code point. A code beyond the
// end of its set (or below 0), and any code of an unknown set, is a space.
char32_t GlyphChar(int code, int set);

// The same character as UTF-8 text (one byte for everything but the accented
// letters, the pound, euro and degree signs of the small dot-matrix set).
std::string GlyphText(int code, int set);

// The other way round, for typing a character into a viewer's character
// column: the first code of set 1-3 that shows c, or, when there is none, the
// first that shows its capital (the sets have capitals only, but for a few
// accented letters). -1 when the set shows neither, and for the glyph
// without a character.
int GlyphCode(char32_t c, int set);

// A code point as UTF-8.
std::string Utf8(char32_t c);

}  // namespace orvane
