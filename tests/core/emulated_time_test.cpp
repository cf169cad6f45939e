// Many ticks added at once land on the double the one-by-one additions give.
#include "core/emulated_time.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

#include "machine/machine.h"

namespace orvane {
namespace {

// The reference result: every addition rounds by itself, which n * c, with its single rounding,
// would not reproduce.
double OneByOne(double x, double c, int64_t n) {
  for (int64_t i = 0; i < n; ++i) x += c;
  return x;
}

// Compares bit patterns instead of values: == would accept 0.0 for -0.0 and would reject a NaN
// that matches.
void ExpectSame(double start, double c, int64_t n) {
  double want = OneByOne(start, c, n);
  double got = AddTicks(start, c, n);
  EXPECT_EQ(std::bit_cast<uint64_t>(got), std::bit_cast<uint64_t>(want))
      << "from " << std::hexfloat << start << " adding " << c << " " << std::dec << n
      << " times: " << std::hexfloat << got << " instead of " << want;
}

// The binade in which the tick is an exact odd number of half units, so that
// every addition there is a tie broken to even.
double TieBinadeStart(double c) {
  uint64_t bits = std::bit_cast<uint64_t>(c);
  // Puts back the leading 1 that a normal double leaves out, so c must not be zero or subnormal.
  uint64_t mantissa = (bits & ((uint64_t{1} << 52) - 1)) | uint64_t{1} << 52;
  // 1075 is the exponent bias 1023 plus the 52 fraction bits, which makes c equal to mantissa *
  // 2^c_exponent with a whole mantissa.
  int c_exponent = static_cast<int>((bits >> 52) & 0x7FF) - 1075;
  // Dropping the trailing zeros leaves an odd number times a power of two. That power has to be
  // half a unit, so the unit is one power higher. The low-speed tick, 1000/32768 ms, is 125 *
  // 2^-12: the unit is 2^-11, the binade starts at 2^41, and a tick there is 62.5 units.
  int ulp_exponent = c_exponent + std::countr_zero(mantissa) + 1;
  return std::ldexp(1.0, ulp_exponent + 52);
}

TEST(EmulatedTimeTest, ManyTicksAtOnceRoundAsTheAdditionsDo) {
  const double inf = std::numeric_limits<double>::infinity();
  for (double c : {kLowSpeedTickMs, kHighSpeedTickMs}) {
    const double tie = TieBinadeStart(c);
    // The starts cover signed zeros, subnormals, values just below a power of two, sums so large
    // that a tick is lost in rounding, negative values that climb towards zero, both sides of the
    // tie binade, and infinities and NaN.
    const double starts[] = {
        0.0, -0.0, 4.9e-324, -4.9e-324, 1e-300, -1e-300, c, 1.0, 37.853, 999.999668,
        std::nextafter(1024.0, 0.0), std::nextafter(65536.0, 0.0), 3.6e6, 1e9, 0x1p40,
        0x1p50 - 3, 0x1p53, 1e20, -1.0, -1000.5, -0x1p30, -1e20, -(tie + 0x1p-9),
        tie, tie + std::ldexp(tie, -52), std::nextafter(2 * tie, 0.0), -tie, -2 * tie,
        inf, -inf, std::numeric_limits<double>::quiet_NaN(),
    };
    for (double start : starts) {
      // A count of 0 must hand back the start unchanged, the sign of -0.0 included.
      for (int64_t n : {0, 1, 2, 61, 1000, 123457}) ExpectSame(start, c, n);
    }
  }
}

TEST(EmulatedTimeTest, RandomStartsAndCounts) {
  std::mt19937_64 random(16);
  std::uniform_real_distribution<double> exponent(-40.0, 60.0);
  std::uniform_int_distribution<int64_t> count(0, 20000);
  for (int i = 0; i < 400; ++i) {
    // Drawing the exponent evenly spreads the starts over the binades from 2^-40 to 2^60; drawing
    // the value itself would put nearly all of them in the top few. Every fifth start is negative.
    double start = std::exp2(exponent(random)) * (i % 5 == 0 ? -1 : 1);
    ExpectSame(start, i % 2 ? kHighSpeedTickMs : kLowSpeedTickMs, count(random));
  }
}

// A running sum, added to a few ticks at a time, gives the doubles the
// additions give, across binades and through the tie binade.
TEST(EmulatedTimeTest, ARunningSumStaysOnTheAdditions) {
  std::mt19937_64 random(61);
  for (double c : {kLowSpeedTickMs, kHighSpeedTickMs}) {
    const double starts[] = {0.0, -0.0, 4.9e-324, c, TieBinadeStart(c) - 1e-9, 1023.99, 3.6e6,
                             0x1p50, -2.0, -1e-300, std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::quiet_NaN()};
    for (double start : starts) {
      TimeSum sum(start, c);
      double want = start;
      for (int i = 0; i < 3000; ++i) {
        // Every seventh step may add up to 4,999 ticks, the others at most 39, and 0 can occur in
        // both.
        const int64_t n = static_cast<int64_t>(random() % (i % 7 == 0 ? 5000 : 40));
        want = OneByOne(want, c, n);
        const double got = sum.Add(n);
        // Stops at the first difference, because want and sum both build on their earlier results
        // and later steps would differ too.
        ASSERT_EQ(std::bit_cast<uint64_t>(got), std::bit_cast<uint64_t>(want))
            << "from " << std::hexfloat << start << " step " << std::dec << i;
      }
    }
  }
}

TEST(EmulatedTimeTest, TicksUntilFindsTheFirstTickThatPassesTheTest) {
  struct Case {
    double start, tick, limit;
    int64_t max_ticks;
  };
  const Case cases[] = {
      {0.0, kHighSpeedTickMs, 100.0, 1 << 30},       {12345.678, kHighSpeedTickMs, 12383.531, 1 << 30},
      {0.0, kLowSpeedTickMs, 37.853, 1 << 30},        {5.0, kLowSpeedTickMs, 5.0, 100},
      {5.0, kLowSpeedTickMs, 1e9, 100},               {0x1p53, kHighSpeedTickMs, 0x1p53 + 1, 1000},
  };
  for (const Case& k : cases) {
    // Written as a negated less-than, so a NaN time would count as reached.
    auto reached = [&](double t) { return !(t < k.limit); };
    int64_t got = TicksUntil(k.start, k.tick, k.max_ticks, k.limit, reached);
    // A result of max_ticks + 1 means that the limit was not reached. Otherwise the tick found
    // must pass and the one before it must fail. From 0 to 37.853 at low speed this gives 1,241:
    // tick 1,240 is at about 37.842 ms and tick 1,241 at about 37.872.
    if (got <= k.max_ticks) {
      EXPECT_TRUE(reached(AddTicks(k.start, k.tick, got)));
      if (got > 0) {
        EXPECT_FALSE(reached(AddTicks(k.start, k.tick, got - 1)));
      }
    } else {
      EXPECT_EQ(got, k.max_ticks + 1);
      EXPECT_FALSE(reached(AddTicks(k.start, k.tick, k.max_ticks)));
    }
  }
}

}  // namespace
}  // namespace orvane
