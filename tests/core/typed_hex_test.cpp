/*
 * Runs one table of typed strings through both ParseTypedHex and TypedHexOrZero: outer blanks and
 * leading zeros pass, while a prefix, a sign, a stray letter, blank text or a value above 32 bits
 * is refused.
 */
#include "core/typed_hex.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

TEST(TypedHexTest, HexadecimalDigitsWithoutAPrefix) {
  struct Case {
    const char* text;
    bool ok;
    uint32_t value;
  } cases[] = {
      {"7F", true, 0x7F},     {"f000", true, 0xF000},
      {" 12 ", true, 0x12},   {"FFFFFFFF", true, 0xFFFFFFFF},
      {"000000001", true, 1}, {"100000000", false, 0},
      {"", false, 0},         {"  ", false, 0},
      {"12G", false, 0},      {"$12", false, 0},
      {"0x12", false, 0},     {"-1", false, 0},
  };
  for (const Case& c : cases) {
    uint32_t value = 0xDEAD;
    EXPECT_EQ(ParseTypedHex(c.text, value), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(value, c.value) << c.text;
    }
    // Refused texts carry 0 in the table, so one column serves both functions.
    EXPECT_EQ(TypedHexOrZero(c.text), c.value) << c.text;
  }
}

}  // namespace
}  // namespace orvane
