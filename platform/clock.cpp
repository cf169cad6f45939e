/*
 * Reads the standard steady clock and sleeps on it, in fractional milliseconds.
 */
#include "platform/clock.h"

#include <chrono>
#include <thread>

namespace orvane {

double SteadyClock::NowMs() {
  using std::chrono::duration;
  using std::chrono::steady_clock;
  return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

void SteadyClock::SleepMs(double ms) {
  // A zero or negative wait returns at once.
  if (ms > 0) std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(ms));
}

}  // namespace orvane
