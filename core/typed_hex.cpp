/*
 * Trims blanks, then shifts in one hexadecimal digit at a time; the result is stored only once the
 * whole text is accepted.
 */
#include "core/typed_hex.h"

namespace orvane {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

bool ParseTypedHex(std::string_view text, uint32_t& value) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  if (text.empty()) return false;
  uint32_t v = 0;
  int significant = 0;
  for (char c : text) {
    const int d = HexDigitValue(c);
    if (d < 0) return false;
    // Leading zeros do not count: 0000000012 is accepted, 100000000 is refused at its ninth digit.
    if (v != 0 || d != 0) ++significant;
    if (significant > 8) return false;  // past 32 bits
    v = v << 4 | static_cast<uint32_t>(d);
  }
  value = v;
  return true;
}

uint32_t TypedHexOrZero(std::string_view text) {
  uint32_t value = 0;
  return ParseTypedHex(text, value) ? value : 0;
}

}  // namespace orvane
