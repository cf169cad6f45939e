/*
 * Builds decimal and binary text digit by digit, the word form joining two byte forms.
 */
#include "core/number_text.h"

namespace orvane {

std::string ZeroPad(long long n, int width) {
  bool negative = n < 0;
  // Digits of the magnitude, built without negating (which overflows for the
  // most negative value).
  std::string digits;
  do {
    long long digit = n % 10;
    // Remainders of a negative n are never positive: -42 gives -2, then -4, each negated here.
    digits.insert(digits.begin(), static_cast<char>('0' + (digit < 0 ? -digit : digit)));
    n /= 10;
  } while (n != 0);
  int sign = negative ? 1 : 0;
  // For n = -5 and width 4, 4 - 1 - 1 leaves two zeros: "-005".
  int zeros = width - sign - static_cast<int>(digits.size());
  if (zeros > 0) digits.insert(0, static_cast<size_t>(zeros), '0');
  return negative ? "-" + digits : digits;
}

std::string ByteToBitString(uint8_t b) {
  std::string text;
  for (int bit = 7; bit >= 0; --bit) {
    text += ((b >> bit) & 1) != 0 ? '1' : '0';
    if (bit == 4) text += ' ';
  }
  return text;
}

std::string WordToBitString(uint16_t w) {
  return ByteToBitString(static_cast<uint8_t>(w >> 8)) + ByteToBitString(static_cast<uint8_t>(w));
}

}  // namespace orvane
