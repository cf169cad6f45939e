// The number formatters of the windows and the reports.
#include "core/number_text.h"

#include <gtest/gtest.h>

namespace orvane::testing {
namespace {

// The width includes the minus sign, so -5 at width 3 is -05, and longer numbers are never cut.
// The smallest long long has no positive counterpart, so it cannot simply be negated before
// printing.
TEST(NumberTextTest, ZeroPad) {
  struct Case {
    long long n;
    int width;
    const char* expected;
  };
  const Case cases[] = {
      {7, 3, "007"},     {1234, 2, "1234"},
      {0, 0, "0"},       {0, 3, "000"},
      {42, -1, "42"},    {-5, 3, "-05"},
      {-123, 2, "-123"}, {-9223372036854775807LL - 1, 0, "-9223372036854775808"},
  };
  for (const Case& c : cases) EXPECT_EQ(ZeroPad(c.n, c.width), c.expected) << c.n;
}

TEST(NumberTextTest, BitStrings) {
  EXPECT_EQ(ByteToBitString(0xA5), "1010 0101");
  EXPECT_EQ(ByteToBitString(0x00), "0000 0000");
  EXPECT_EQ(WordToBitString(0x1234), "0001 00100011 0100");
  EXPECT_EQ(WordToBitString(0x8001), "1000 00000000 0001");
}

TEST(NumberTextTest, HexDigitsAndBits) {
  for (char c : std::string("0123456789ABCDEF")) EXPECT_TRUE(IsHexDigitChar(c)) << c;
  // Includes the neighbours of the accepted ranges, such as / and : around the digits and @ and G
  // around A-F.
  for (char c : std::string("abcdefGg/:@`$ \x7F")) EXPECT_FALSE(IsHexDigitChar(c)) << c;

  EXPECT_TRUE(TestBit(0x80, 7));
  EXPECT_FALSE(TestBit(0x80, 6));
  EXPECT_TRUE(TestBit(0x80000000u, 31));
  // Bit numbers outside 0 to 31 must give false without reaching a shift, which C++ leaves
  // undefined for them.
  EXPECT_FALSE(TestBit(0xFFFFFFFFu, 32));
  EXPECT_FALSE(TestBit(0xFFFFFFFFu, -1));
  EXPECT_EQ(ToBcd(59), 0x59);
}

}  // namespace
}  // namespace orvane::testing
