// Small number helpers of the core, shared by the devices, the windows and
// the commands.
#pragma once

#include <cstdint>
#include <string>

namespace orvane {

// Packed BCD of 0-99: tens in the high digit.
inline constexpr uint8_t ToBcd(int n) { return static_cast<uint8_t>((n / 10) * 16 + n % 10); }

// The characters the address edits accept: 0-9 and upper-case A-F only (the
// edits turn typing to upper case before asking).
inline constexpr bool IsHexDigitChar(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}

// Whether the bit (0-31) of value is 1; bits outside 0-31 are never set.
inline constexpr bool TestBit(uint32_t value, int bit) {
  return bit >= 0 && bit < 32 && ((value >> bit) & 1u) != 0;
}

// n in decimal, with zeros put in front until it is at least width characters
// long. A minus sign stays in front of the zeros and counts toward the width.
std::string ZeroPad(long long n, int width);

// The eight bits of b, most significant first, with a space after the fourth:
// "1010 0101".
std::string ByteToBitString(uint8_t b);

// ByteToBitString of the high byte followed at once by that of the low byte
// (18 characters, no separator between the halves).
std::string WordToBitString(uint16_t w);

}  // namespace orvane
