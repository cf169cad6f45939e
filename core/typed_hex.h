// Numbers the user types into the debugger's boxes: hexadecimal without a
// prefix, read the way the program always read them, as the box's text with a
// "$" in front. Blanks around the digits are ignored.
#pragma once

#include <cstdint>
#include <string_view>

namespace orvane {

// The value of one hexadecimal digit of either case, or -1.
constexpr int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// True, with the value, when the text is hexadecimal digits (either case)
// whose value fits 32 bits; false for anything else, an empty text included.
bool ParseTypedHex(std::string_view text, uint32_t& value);

// The rule of the register boxes: a text that is not a number gives 0.
uint32_t TypedHexOrZero(std::string_view text);

}  // namespace orvane
