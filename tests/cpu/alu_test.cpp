// The 8-bit adder with its decimal and unpacked modes, through the
// instructions that use it.
#include <gtest/gtest.h>

#include <vector>

#include "cpu/arithmetic.h"
#include "tests/cpu/cpu_test_support.h"

namespace orvane {
namespace {

using testing::ProgramAt100;
using testing::TestMachine;

constexpr uint8_t Z = kFlagZ, C = kFlagC, V = kFlagV, N = kFlagN, D = kFlagD, U = kFlagU;

// Only A and SC are compared afterwards, so a row says nothing about B. Where an instruction just
// sets flags, as CP and BIT do, want_a repeats a.
struct AluCase {
  const char* instruction;  // operates on A and B
  uint8_t a, b, sc;         // before (SC flags and modes; the level stays 3)
  uint8_t want_a, want_flags;  // after: A and Z C V N
};

// gtest finds this by argument-dependent lookup when it prints a parameter. Without it a failure
// would show the raw bytes of the struct, the pointer's among them.
void PrintTo(const AluCase& c, std::ostream* os) { *os << c.instruction; }

class AluTest : public ::testing::TestWithParam<AluCase> {};

TEST_P(AluTest, ResultAndFlags) {
  const AluCase& c = GetParam();
  TestMachine t(ProgramAt100(std::string("        ") + c.instruction));
  t.regs().a = c.a;
  t.regs().b = c.b;
  t.regs().sc = 0xC0 | c.sc;
  t.StepInstruction();
  EXPECT_EQ(t.regs().a, c.want_a) << c.instruction;
  EXPECT_EQ(t.regs().sc & 0x0F, c.want_flags) << c.instruction;
  // A row that starts with D | C, for example, must end with 0xC0 | D here: the flags may change,
  // the mode may not.
  EXPECT_EQ(t.regs().sc & 0xF0, 0xC0 | (c.sc & (D | U))) << "modes and level kept";
}

// 0x7F + 0x01 is 128 as a signed sum, beyond 127, hence V, and bit 7 gives N. In decimal 0x19 +
// 0x01 carries from 9 + 1 into the tens and gives 0x20; 0x00 - 0x01 borrows through both digits to
// 0x99 with C. The decimal sums and differences expect neither V nor N, even 0x90 + 0x90 = 0x80
// with bit 7 set. BIT finds 0x0F & 0xF0 = 0, sets Z and leaves A alone.
INSTANTIATE_TEST_SUITE_P(
    Binary, AluTest,
    ::testing::Values(
        AluCase{"ADD A, B", 0x7F, 0x01, 0, 0x80, V | N},
        AluCase{"SUB A, B", 0x00, 0x01, 0, 0xFF, C | N},
        AluCase{"ADD A, B", 0xFF, 0x01, 0, 0x00, Z | C},
        AluCase{"ADC A, B", 0x10, 0x01, C, 0x12, 0},
        AluCase{"SBC A, B", 0x10, 0x01, C, 0x0E, 0},
        AluCase{"SUB A, B", 0x80, 0x01, 0, 0x7F, V},
        // Decimal: the carry between digits is kept.
        AluCase{"ADD A, B", 0x19, 0x01, D, 0x20, 0},
        AluCase{"ADD A, B", 0x95, 0x10, D, 0x05, C},
        AluCase{"ADD A, B", 0x09, 0x09, D, 0x18, 0},
        AluCase{"ADD A, B", 0x08, 0x08, D, 0x16, 0},
        AluCase{"ADD A, B", 0x80, 0x80, D, 0x60, C},
        AluCase{"ADD A, B", 0x90, 0x90, D, 0x80, C},
        AluCase{"ADD A, B", 0x99, 0x99, D, 0x98, C},
        AluCase{"ADD A, B", 0x99, 0x01, D, 0x00, C | Z},
        AluCase{"ADC A, B", 0x19, 0x00, D | C, 0x20, 0},
        AluCase{"SUB A, B", 0x10, 0x01, D, 0x09, 0},
        AluCase{"SUB A, B", 0x00, 0x01, D, 0x99, C},
        AluCase{"SBC A, B", 0x10, 0x00, D | C, 0x09, 0},
        AluCase{"SUB A, B", 0x42, 0x13, D, 0x29, 0},
        // Unpacked: only the low digit; C is the carry out of it.
        AluCase{"ADD A, B", 0x0F, 0x01, U, 0x00, Z | C | V},
        AluCase{"ADD A, B", 0x03, 0x04, U, 0x07, 0},
        AluCase{"SUB A, B", 0x03, 0x04, U, 0x0F, C | N},
        AluCase{"ADD A, B", 0x09, 0x01, U | D, 0x00, C | Z},
        // CP and the logic operations ignore the modes.
        AluCase{"CP A, B", 0x00, 0x01, D, 0x00, C | N},
        AluCase{"CP A, B", 0x10, 0x01, D, 0x10, 0},
        AluCase{"CP A, B", 0x22, 0x22, 0, 0x22, Z},
        AluCase{"AND A, B", 0xF0, 0x8F, V | C, 0x80, N | V | C},
        AluCase{"OR A, B", 0x00, 0x00, 0, 0x00, Z},
        AluCase{"XOR A, B", 0xFF, 0x7F, 0, 0x80, N},
        AluCase{"BIT A, B", 0x0F, 0xF0, 0, 0x0F, Z}));

// The starting flags show which ones an instruction keeps: INC A from 0xFF adds Z and leaves C, V
// and N set. RL rotates through C, so 0x80 with C set gives 0x01, its low bit being the old C; RRC
// does not, since 0x02 with C set gives 0x01 and not 0x81. NEG is 0 - A and follows the decimal
// mode, 0x01 becoming 0x99. PACK joins the low digits of B and A: 0x03 and 0x1F give 0x3F.
INSTANTIATE_TEST_SUITE_P(
    Unary, AluTest,
    ::testing::Values(
        AluCase{"NEG A", 0x01, 0, 0, 0xFF, C | N},
        AluCase{"NEG A", 0x00, 0, 0, 0x00, Z},
        AluCase{"NEG A", 0x01, 0, D, 0x99, C},
        AluCase{"CPL A", 0x0F, 0, C, 0xF0, N | C},
        AluCase{"INC A", 0xFF, 0, C | V | N, 0x00, Z | C | V | N},
        AluCase{"DEC A", 0x01, 0, 0, 0x00, Z},
        AluCase{"SLA A", 0x40, 0, 0, 0x80, V | N},
        AluCase{"SLA A", 0x81, 0, 0, 0x02, C | V},
        AluCase{"SLL A", 0xC0, 0, V, 0x80, C | N | V},
        AluCase{"SRA A", 0x81, 0, V, 0xC0, C | N},
        AluCase{"SRL A", 0x81, 0, N, 0x40, C},
        AluCase{"RL A", 0x80, 0, C, 0x01, C},
        AluCase{"RLC A", 0x80, 0, 0, 0x01, C},
        AluCase{"RR A", 0x01, 0, C, 0x80, C | N},
        AluCase{"RRC A", 0x02, 0, C, 0x01, 0},
        AluCase{"SWAP A", 0x12, 0, Z, 0x21, Z},
        AluCase{"PACK", 0x1F, 0x03, 0, 0x3F, 0},
        AluCase{"SEP", 0x80, 0x00, 0, 0x80, 0}));

struct WordCase {
  const char* instruction;  // operates on BA and HL
  uint16_t ba, hl;
  uint8_t sc;
  uint16_t want_ba;
  uint8_t want_flags;
};

void PrintTo(const WordCase& c, std::ostream* os) { *os << c.instruction; }

class WordAluTest : public ::testing::TestWithParam<WordCase> {};

TEST_P(WordAluTest, ResultAndFlags) {
  const WordCase& c = GetParam();
  TestMachine t(ProgramAt100(std::string("        ") + c.instruction));
  t.regs().a = c.ba & 0xFF;
  t.regs().b = c.ba >> 8;
  t.regs().l = c.hl & 0xFF;
  t.regs().h = c.hl >> 8;
  t.regs().sc = 0xC0 | c.sc;
  t.StepInstruction();
  // B is the high byte of BA. HL and the upper half of SC are not compared.
  EXPECT_EQ(t.regs().a | t.regs().b << 8, c.want_ba) << c.instruction;
  EXPECT_EQ(t.regs().sc & 0x0F, c.want_flags) << c.instruction;
}

// SBC from 0x8000 with C set gives -32769 as a signed result, so V is set; the unsigned
// subtraction needs no borrow, so C ends clear.
INSTANTIATE_TEST_SUITE_P(
    Words, WordAluTest,
    ::testing::Values(WordCase{"ADD BA, HL", 0x7FFF, 0x0001, 0, 0x8000, V | N},
                      WordCase{"ADD BA, HL", 0xFFFF, 0x0001, 0, 0x0000, Z | C},
                      WordCase{"ADC BA, HL", 0x1000, 0x0001, C, 0x1002, 0},
                      WordCase{"SUB BA, HL", 0x0000, 0x0001, D, 0xFFFF, C | N},  // no decimal
                      WordCase{"SBC BA, HL", 0x8000, 0x0000, C, 0x7FFF, V},
                      WordCase{"CP BA, HL", 0x1234, 0x1234, 0, 0x1234, Z},
                      WordCase{"INC BA", 0xFFFF, 0, C, 0x0000, Z | C},
                      WordCase{"DEC BA", 0x0001, 0, N, 0x0000, Z | N}));

// The adder both run paths share, against its definition: V when the
// signed sum leaves the signed range, C the bit above the unsigned result,
// for every pair of bytes with and without a carry, and words along a
// stride through all of them with their edges.
TEST(AddSubTest, FlagsAsDefined) {
  auto expect = [](int bits, unsigned a, unsigned b, unsigned carry, bool add, unsigned value,
                   uint8_t flags) {
    const int full = 1 << bits, half = full / 2;
    // Reads x as two's complement: with 8 bits 0xFF becomes 255 - 256 = -1.
    auto sx = [&](unsigned x) {
      return static_cast<int>(x) >= half ? static_cast<int>(x) - full : static_cast<int>(x);
    };
    const int s =
        add ? sx(a) + sx(b) + static_cast<int>(carry) : sx(a) - sx(b) - static_cast<int>(carry);
    // A difference below zero wraps round in unsigned, which sets every bit above the result: 0 -
    // 1 has bit 8 set, just as 0xFF + 1 = 0x100 has. So one bit serves as carry and as borrow.
    const unsigned u = add ? a + b + carry : a - b - carry;
    const unsigned r = u & (full - 1);
    const uint8_t want = (r == 0 ? Z : 0) | ((u >> bits) & 1 ? C : 0) |
                         (s >= half || s < -half ? V : 0) | (r & half ? N : 0);
    return value == r && flags == want;
  };
  for (bool add : {true, false}) {
    for (unsigned carry : {0u, 1u}) {
      for (unsigned a = 0; a < 256; ++a) {
        for (unsigned b = 0; b < 256; ++b) {
          const Flagged<uint8_t> r =
              AddSub<uint8_t>(static_cast<uint8_t>(a), static_cast<uint8_t>(b), carry, add);
          ASSERT_TRUE(expect(8, a, b, carry, add, r.value, r.flags))
              << a << (add ? " + " : " - ") << b << " carry " << carry;
        }
      }
      // The step of 251 is odd, so the low byte takes all 256 values on the way. Apart from 0 the
      // stride misses the edges, so they are listed by hand. That makes 270 words and 72,900 pairs
      // for each operation and carry, where all pairs would be 2^32.
      std::vector<unsigned> words = {0, 1, 0x7FFE, 0x7FFF, 0x8000, 0x8001, 0xFFFE, 0xFFFF};
      for (unsigned w = 0; w < 0x10000; w += 251) words.push_back(w);
      for (unsigned a : words) {
        for (unsigned b : words) {
          const Flagged<uint16_t> r =
              AddSub<uint16_t>(static_cast<uint16_t>(a), static_cast<uint16_t>(b), carry, add);
          ASSERT_TRUE(expect(16, a, b, carry, add, r.value, r.flags))
              << a << (add ? " + " : " - ") << b << " carry " << carry;
        }
      }
    }
  }
}

}  // namespace
}  // namespace orvane
