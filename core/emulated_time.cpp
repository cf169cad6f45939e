#include "core/emulated_time.h"

#include <bit>
#include <cmath>

namespace orvane {

namespace {

constexpr uint64_t kMantissaMask = (uint64_t{1} << 52) - 1;
constexpr int64_t kHidden = int64_t{1} << 52;  // smallest mantissa of a normal double
constexpr int64_t kTop = int64_t{1} << 53;     // one past the largest

}  // namespace

// Within one binade every double is M * 2^k with 2^52 <= |M| < 2^53, and
// adding c rounds M + c / 2^k to an integer the same way each time: by a
// fixed step q, unless c / 2^k ends in exactly one half, where the rounding
// to even picks q0 or q0 + 1 by the parity of M, and after the first such
// step always the one that keeps M even. So the additions are counted in
// integers for as long as the sums stay inside the binade with a margin, and
// the addition that leaves it is done in floating point.
double AddTicks(double x, double c, int64_t n) {
  const uint64_t c_bits = std::bit_cast<uint64_t>(c);
  const int64_t c_mantissa = static_cast<int64_t>((c_bits & kMantissaMask) | uint64_t{1} << 52);
  const int c_exponent = static_cast<int>((c_bits >> 52) & 0x7FF) - 1075;
  while (n > 0) {
    if (!std::isfinite(x)) return x + c;  // no later addition changes it
    const uint64_t bits = std::bit_cast<uint64_t>(x);
    const int biased = static_cast<int>((bits >> 52) & 0x7FF);
    if (biased == 0) {  // zero or subnormal: one addition leaves that range
      x += c;
      --n;
      continue;
    }
    const int exponent = biased - 1075;
    const bool negative = (bits >> 63) != 0;
    const int64_t magnitude = static_cast<int64_t>((bits & kMantissaMask) | uint64_t{1} << 52);
    const int64_t m = negative ? -magnitude : magnitude;

    int64_t step;
    const int shift = c_exponent - exponent;
    if (shift >= 0) {
      if (shift > 10) {  // the tick is far larger than this binade
        x += c;
        --n;
        continue;
      }
      step = c_mantissa << shift;  // exact: no rounding at all
    } else if (-shift >= 62) {
      return x;  // the tick is below half a unit: no addition changes x
    } else {
      const int s = -shift;
      const int64_t q0 = c_mantissa >> s;
      const int64_t rest = c_mantissa & ((int64_t{1} << s) - 1);
      const int64_t half = int64_t{1} << (s - 1);
      if (rest != half) {
        step = rest > half ? q0 + 1 : q0;
        if (step == 0) return x;
      } else if ((m & 1) != 0) {
        x += c;  // the first tie makes M even
        --n;
        continue;
      } else {
        step = q0 + (q0 & 1);  // the even choice, from an even M
        if (step == 0) return x;
      }
    }

    int64_t room = negative ? (-m - kHidden - 1) / step : (kTop - 1 - m) / step;
    if (room <= 0) {
      x += c;  // this addition leaves the binade
      --n;
      continue;
    }
    int64_t count = room < n ? room : n;
    int64_t sum = m + count * step;
    int64_t sum_magnitude = sum < 0 ? -sum : sum;
    uint64_t out = (bits & ~kMantissaMask) | (static_cast<uint64_t>(sum_magnitude) & kMantissaMask);
    x = std::bit_cast<double>(out);
    n -= count;
  }
  return x;
}

void TimeSum::Reset(double time, double tick_ms) {
  time_ = time;
  tick_ms_ = tick_ms;
  room_ = -1;  // AddTicks takes every addition this does not describe
  described_ = false;
  const uint64_t bits = std::bit_cast<uint64_t>(time);
  const int biased = static_cast<int>((bits >> 52) & 0x7FF);
  if (biased == 0 || biased == 0x7FF) return;  // zero, subnormal, infinite, NaN
  const uint64_t c_bits = std::bit_cast<uint64_t>(tick_ms);
  const int64_t c_mantissa = static_cast<int64_t>((c_bits & kMantissaMask) | uint64_t{1} << 52);
  const int shift = static_cast<int>((c_bits >> 52) & 0x7FF) - 1075 - (biased - 1075);
  const bool negative = (bits >> 63) != 0;
  const int64_t magnitude = static_cast<int64_t>((bits & kMantissaMask) | uint64_t{1} << 52);
  int64_t step;
  if (shift >= 0) {
    if (shift > 10) return;
    step = c_mantissa << shift;
  } else if (-shift >= 62) {
    step = 0;
  } else {
    const int s = -shift;
    const int64_t q0 = c_mantissa >> s;
    const int64_t rest = c_mantissa & ((int64_t{1} << s) - 1);
    const int64_t half = int64_t{1} << (s - 1);
    if (rest != half) {
      step = rest > half ? q0 + 1 : q0;
    } else if ((magnitude & 1) != 0) {
      return;  // the first tie makes the mantissa even; AddTicks does that one
    } else {
      step = q0 + (q0 & 1);
    }
  }
  described_ = true;
  sign_and_exponent_ = bits & ~kMantissaMask;
  mantissa_ = magnitude;
  if (step == 0) {
    step_ = 0;
    room_ = kNoDeviceEvent;  // every addition leaves the time as it is
    return;
  }
  // Toward zero below it: the magnitude shrinks.
  step_ = negative ? -step : step;
  room_ = negative ? (magnitude - kHidden - 1) / step : (kTop - 1 - magnitude) / step;
  if (room_ < 0) room_ = 0;
}

double TimeSum::AddAcross(int64_t ticks) {
  const double now =
      described_ ? std::bit_cast<double>(sign_and_exponent_ |
                                         (static_cast<uint64_t>(mantissa_) & kMantissaBits))
                 : time_;
  const double time = AddTicks(now, tick_ms_, ticks);
  Reset(time, tick_ms_);
  return time;
}

}  // namespace orvane
