// The emulated time as the clock scheduler keeps it: one double that every
// tick adds its length to. A run that handles many ticks at once must land on
// the very double those one-by-one additions give, and n * tick_ms added in one
// go rounds differently, so the sums here are computed the way the additions
// round.
#pragma once

#include <bit>
#include <cstdint>

namespace orvane {

// The value of `time` after n times `time += tick_ms` in double arithmetic
// (round to nearest, ties to even). tick_ms must be positive and finite; time
// may be anything a state file carries (negative, huge, infinite, NaN).
double AddTicks(double time, double tick_ms, int64_t n);

// A running sum of ticks of one length: the same doubles as AddTicks, kept
// as the integer mantissa and its fixed step for as long as the sum stays in
// one binade, so that adding a few ticks costs a multiplication.
class TimeSum {
 public:
  TimeSum() = default;
  TimeSum(double time, double tick_ms) { Reset(time, tick_ms); }
  void Reset(double time, double tick_ms);
  // The time after `ticks` more ticks.
  double Add(int64_t ticks) {
    if (ticks <= room_) {
      mantissa_ += ticks * step_;
      room_ -= ticks;
      return std::bit_cast<double>(sign_and_exponent_ |
                                   (static_cast<uint64_t>(mantissa_) & kMantissaBits));
    }
    return AddAcross(ticks);
  }

 private:
  static constexpr uint64_t kMantissaBits = (uint64_t{1} << 52) - 1;
  double AddAcross(int64_t ticks);

  double time_ = 0;  // the time when it is not described by the fields below
  double tick_ms_ = 1;
  bool described_ = false;
  uint64_t sign_and_exponent_ = 0;
  int64_t mantissa_ = 0;  // the magnitude's mantissa, hidden bit included
  int64_t step_ = 0;      // what each tick adds to it (negative below zero)
  int64_t room_ = 0;      // ticks that keep it in the binade at that step
};

// The fewest ticks, from 0 up to max_ticks, after which the time satisfies a
// test that, once true, stays true as the time grows (it never shrinks: every
// addition of a positive tick keeps or raises it). `guess` is a time near the
// one that first satisfies it, to start the search from. Returns max_ticks + 1
// when even max_ticks ticks do not satisfy it.
template <typename Test>
int64_t TicksUntil(double time, double tick_ms, int64_t max_ticks, double guess, Test test);

// A device that runs many OSC1 ticks in one call and records events with
// their time asks this for the time at the start of each of them: OSC1 tick i
// (from 0) of the call starts `first + i * stride` scheduler ticks of tick_ms
// after `time`.
struct Osc1Times {
  double time;
  double tick_ms;
  int64_t first;
  int64_t stride;
  double At(int64_t i) const { return AddTicks(time, tick_ms, first + i * stride); }
};

// "Nothing happens in any number of ticks that a run could reach", as a tick
// count that stays far from overflow when added to.
inline constexpr int64_t kNoDeviceEvent = INT64_MAX / 4;

// --- Implementation.

template <typename Test>
int64_t TicksUntil(double time, double tick_ms, int64_t max_ticks, double guess, Test test) {
  if (max_ticks < 0) return 0;
  auto holds = [&](int64_t ticks) { return test(AddTicks(time, tick_ms, ticks)); };
  if (holds(0)) return 0;
  // Start from the guess and gallop to a bracket (lo fails, hi holds).
  double estimate = (guess - time) / tick_ms;
  int64_t start = 1;
  if (estimate > 1 && estimate < static_cast<double>(max_ticks)) {
    start = static_cast<int64_t>(estimate);
  } else if (!(estimate <= 1)) {
    start = max_ticks;  // beyond the range, or not a number
  }
  int64_t lo = 0, hi;
  if (holds(start)) {
    hi = start;
    for (int64_t step = 1; hi - step > lo; step *= 2) {
      if (!holds(hi - step)) {
        lo = hi - step;
        break;
      }
      hi -= step;
    }
  } else {
    lo = start;
    if (lo >= max_ticks) return max_ticks + 1;
    hi = lo;
    for (int64_t step = 1;; step *= 2) {
      hi = step >= max_ticks - lo ? max_ticks : lo + step;
      if (holds(hi)) break;
      if (hi == max_ticks) return max_ticks + 1;
      lo = hi;
    }
  }
  while (hi - lo > 1) {
    int64_t mid = lo + (hi - lo) / 2;
    if (holds(mid)) {
      hi = mid;
    } else {
      lo = mid;
    }
  }
  return hi;
}

}  // namespace orvane
