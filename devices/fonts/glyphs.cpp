#include "devices/fonts/glyphs.h"

#include <string_view>

namespace orvane {

namespace {

constexpr std::u32string_view kSegmentChars = U"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ -+:[]$";

// Digits, a space, A-Z, the 32 punctuation characters of ASCII in code order,
// a dollar, then the few letters and signs of Windows-1252 the font has (the
// gaps are glyphs without a character).
constexpr std::u32string_view kSmallDotMatrixChars =
    U"0123456789 ABCDEFGHIJKLMNOPQRSTUVWXYZ"
    U"!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~"
    U"$"
    U"\u20AC"                    // 70 euro sign
    U"\u00A3"                    // 71 pound sign
    U"\x7F"                      // 72
    U"\u00C4"                    // 73 capital A with diaeresis
    U"\x7F"                      // 74
    U"\x7F"                      // 75
    U"\u00E7"                    // 76 small c with cedilla
    U"\u00F1"                    // 77 small n with tilde
    U"\u00F6"                    // 78 small o with diaeresis
    U"\x7F\x7F\x7F\x7F\x7F\x7F"  // 79-84
    U"\u00B0";                   // 85 degree sign

constexpr std::u32string_view kBigDotMatrixChars = U"0123456789 AILPST.:-";

static_assert(kSegmentChars.size() == 43);
static_assert(kSmallDotMatrixChars.size() == 86);
static_assert(kBigDotMatrixChars.size() == 20);

std::u32string_view SetChars(int set) {
  switch (set) {
    case kSegmentSet:
      return kSegmentChars;
    case kSmallDotMatrixSet:
      return kSmallDotMatrixChars;
    case kBigDotMatrixSet:
      return kBigDotMatrixChars;
    default:
      return {};
  }
}

}  // namespace

char32_t GlyphChar(int code, int set) {
  std::u32string_view chars = SetChars(set);
  if (code < 0 || static_cast<size_t>(code) >= chars.size()) return U' ';
  return chars[static_cast<size_t>(code)];
}

std::string GlyphText(int code, int set) { return Utf8(GlyphChar(code, set)); }

int GlyphCode(char32_t c, int set) {
  if (c == kNoGlyph) return -1;
  std::u32string_view chars = SetChars(set);
  size_t at = chars.find(c);
  if (at == std::u32string_view::npos && c >= U'a' && c <= U'z') at = chars.find(c - U'a' + U'A');
  return at == std::u32string_view::npos ? -1 : static_cast<int>(at);
}

std::string Utf8(char32_t c) {
  std::string out;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

}  // namespace orvane
