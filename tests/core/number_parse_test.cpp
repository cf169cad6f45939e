// The number parsers orvane-cli's options and the debugger's specs share.
#include "core/number_parse.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

// Both ends are allowed values: 1000 passes and 1001 does not.
constexpr NumberRange kSmall{0, 1000};
// The third field makes the range message print its limits as four hex digits, 0000 to FFFF.
constexpr NumberRange kWords{0, 0xFFFF, true};

// Signs, blanks and stray characters make a text no number at all, while digits alone that are too
// large, even past 64 bits, are out of range.
TEST(NumberParseTest, WholeNumbersAndAddresses) {
  struct Case {
    bool hex;
    const char* text;
    int64_t value;      // when good
    const char* error;  // "" when good
  } cases[] = {
      {false, "0", 0, ""},
      {false, "1000", 1000, ""},
      {false, "1001", 0, "1001 is out of range (0 to 1000)"},
      {false, "99999999999999999999", 0, "99999999999999999999 is out of range (0 to 1000)"},
      {false, "", 0, "'' is not a whole number"},
      {false, "-1", 0, "'-1' is not a whole number"},
      {false, "+1", 0, "'+1' is not a whole number"},
      {false, "1.5", 0, "'1.5' is not a whole number"},
      {false, "12 ", 0, "'12 ' is not a whole number"},
      {true, "ffff", 0xFFFF, ""},
      {true, "0x1A", 0x1A, ""},
      {true, "0X1a", 0x1A, ""},
      {true, "0x10000", 0, "0x10000 is out of range (0000 to FFFF)"},
      {true, "0x", 0, "'0x' is not a hexadecimal number"},
      {true, "12G", 0, "'12G' is not a hexadecimal number"},
      {true, "FFFFFFFFFFFFFFFFFFFF", 0, "FFFFFFFFFFFFFFFFFFFF is out of range (0000 to FFFF)"},
  };
  for (const Case& c : cases) {
    // Starts at a value no good case expects, so a parser that reports success without storing a
    // result is caught.
    int64_t value = -1;
    std::string error =
        c.hex ? ParseHex(c.text, kWords, value) : ParseDecimal(c.text, kSmall, value);
    EXPECT_EQ(error, c.error) << c.text;
    if (error.empty()) {
      EXPECT_EQ(value, c.value) << c.text;
    }
  }
}

// Here a minus sign is part of a number, so -0.5 is out of range, not malformed. The same goes for
// 1e400, which overflows a double, whereas the word inf is refused as no number.
TEST(NumberParseTest, Milliseconds) {
  struct Case {
    const char* text;
    double value;
    const char* error;
  } cases[] = {
      {"1.5", 1.5, ""},
      {"2e2", 200, ""},
      {"1000", 1000, ""},
      {"1000.001", 0, "1000.001 is out of range (0 to 1000)"},
      {"-0.5", 0, "-0.5 is out of range (0 to 1000)"},
      {"1e400", 0, "1e400 is out of range (0 to 1000)"},
      {"inf", 0, "'inf' is not a number of milliseconds"},
      {"5ms", 0, "'5ms' is not a number of milliseconds"},
      {"", 0, "'' is not a number of milliseconds"},
  };
  for (const Case& c : cases) {
    double value = -1;
    std::string error = ParseMilliseconds(c.text, kSmall, value);
    EXPECT_EQ(error, c.error) << c.text;
    if (error.empty()) {
      EXPECT_EQ(value, c.value) << c.text;
    }
  }
}

TEST(NumberParseTest, HexRanges) {
  int64_t start = -1, end = -1;
  EXPECT_EQ(ParseHexRange("F000..F0FF", kWords, start, end), "");
  EXPECT_EQ(start, 0xF000);
  EXPECT_EQ(end, 0xF0FF);
  // The end belongs to the range, so equal ends are valid and cover one address.
  EXPECT_EQ(ParseHexRange("0x10..0x10", kWords, start, end), "");
  EXPECT_EQ(end - start, 0);
  EXPECT_EQ(ParseHexRange("F0FF..F000", kWords, start, end), "the start F0FF is past the end F000");
  EXPECT_EQ(ParseHexRange("F000-F0FF", kWords, start, end), "'F000-F0FF' is not START..END");
  EXPECT_EQ(ParseHexRange("0..10000", kWords, start, end), "10000 is out of range (0000 to FFFF)");
  // With the separator found, each side goes through the hex parser, so an empty start gets that
  // parser's message.
  EXPECT_EQ(ParseHexRange("..10", kWords, start, end), "'' is not a hexadecimal number");
}

}  // namespace
}  // namespace orvane
