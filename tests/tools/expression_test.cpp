// Expressions: number forms, precedence, functions, symbols defined later.
#include <gtest/gtest.h>

#include "tests/tools/asm_test_util.h"

namespace orvane::s88asm {
namespace {

using testing::ErrorText;
using testing::SymbolValue;

// V is defined first, so `fwd` (0x1234) and `k` are forward references.
TEST(ExpressionTest, Evaluates) {
  // Some values settle a rule. In "6 & 3 + 1" the sum goes first: 6 & 4 is 4, where the other
  // order would give 3. "-7/2" rounds toward zero, and "10-2-3" groups from the left. In "0B1h"
  // the trailing h wins over the 0b prefix, giving hexadecimal B1.
  const struct {
    const char* expression;
    int value;
  } cases[] = {
      {"10", 10},
      {"0x1F", 31},
      {"$1f", 31},
      {"1Fh", 31},
      {"0FFh", 255},
      {"0b101", 5},
      {"0B1h", 0xB1},
      {"'A'", 65},
      {"'\\n'", 10},
      {"'\\''", 39},
      {"2+3*4", 14},
      {"(2+3)*4", 20},
      {"10-2-3", 5},
      {"100/7", 14},
      {"-7/2", -3},
      {"-5+2", -3},
      {"- -5", 5},
      {"1<<4|1", 17},
      {"6 & 3 + 1", 4},
      {"0xF0 & 0x3C", 0x30},
      {"0xF0 ^ 0xFF", 0x0F},
      {"0x100 >> 4", 0x10},
      {"~0 & 0xFF", 0xFF},
      {"LOW(0x1234)", 0x34},
      {"high(0x1234)", 0x12},
      {"HIGH(-1)", 0xFF},
      {"LOW(fwd) + HIGH(fwd)", 0x46},
      {"fwd - 0x1000", 0x234},
      {"k * 2", 14},
      {"$ + 5", 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expression);
    // The .equ line comes before the .org, so $ is 0 there and "$ + 5" gives 5. k waits on j,
    // itself defined later: 6 + 1 is 7, and "k * 2" is 14.
    const AssemblyResult result = Assemble(std::string("V .equ ") + c.expression +
                                           "\n  .org 0x1234\nfwd:\nk = j + 1\nj = 6\n");
    ASSERT_TRUE(result.ok) << ErrorText(result);
    // SymbolValue returns -1 for a missing symbol, so a case that expects -1 could not tell the
    // two apart.
    EXPECT_EQ(SymbolValue(result, "V"), c.value);
  }
}

TEST(ExpressionTest, Errors) {
  const struct {
    const char* expression;
    const char* message;
  } cases[] = {
      {"1/0", "division by zero"},
      {"(1+2", "missing ')'"},
      {"1 +", "expression ends too early"},
      {"1 2", "unexpected '2'"},
      {"A+1", "'A' is a register, not a value"},
      {"loop", "undefined symbol 'loop'"},
      {"1 << 64", "shift count 64 is out of range"},
      {"12z", "bad number '12z'"},
      {"0x", "bad number '0x'"},
      {"99999999999", "bad number '99999999999'"},
      {"'ab'", "a character constant holds exactly one character"},
      {"1 # 2", "unexpected character '#'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expression);
    const AssemblyResult result = Assemble(std::string("  .db ") + c.expression + "\n", "e.s");
    EXPECT_FALSE(result.ok);
    // The exact match also demands a single message for each bad expression, with no follow-up
    // errors.
    EXPECT_EQ(ErrorText(result), std::string("e.s:1: ") + c.message + "\n");
  }
}

// A line nested thousands deep ran the assembler's stack out; nesting is
// refused past a depth no source needs, whichever way it nests.
TEST(ExpressionTest, NestingDeeperThanAnySourceNeedsIsAnError) {
  // With an empty `close` this builds a chain of prefix operators, or parentheses left open. The
  // accepted cases all evaluate to 1, which fits the .db: 200 minus signs cancel out.
  auto nested = [](int depth, const std::string& open, const std::string& close) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += open;
    text += "1";
    for (int i = 0; i < depth; ++i) text += close;
    return text;
  };
  const struct {
    std::string expression;
    bool ok;
  } cases[] = {
      {nested(200, "(", ")"), true},       {nested(200, "LOW(", ")"), true},
      {nested(200, "- ", ""), true},       {nested(5000, "(", ")"), false},
      {nested(5000, "HIGH(", ")"), false}, {nested(5000, "~", ""), false},
      {nested(5000, "(", ""), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expression.substr(0, 12));
    const AssemblyResult result = Assemble("  .db " + c.expression + "\n", "e.s");
    EXPECT_EQ(result.ok, c.ok);
    if (!c.ok) {
      // The unclosed parentheses must give this message too, so the depth limit has to act before
      // the missing ')' is noticed.
      EXPECT_EQ(ErrorText(result), "e.s:1: expression nested too deeply\n");
    }
  }
}

}  // namespace
}  // namespace orvane::s88asm
