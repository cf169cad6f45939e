// The host's steady millisecond clock, and a sleep on it. Pacing and the watch
// link's timeouts read it through this interface, so tests can move time by
// hand instead of waiting.
#pragma once

#include <functional>

namespace orvane {

class Clock {
 public:
  virtual ~Clock() = default;
  // Milliseconds on a clock that never goes back.
  virtual double NowMs() = 0;
  virtual void SleepMs(double ms) = 0;
};

// std::chrono::steady_clock and std::this_thread::sleep_for.
class SteadyClock : public Clock {
 public:
  double NowMs() override;
  void SleepMs(double ms) override;
};

// Time moves only when someone sleeps on it or a test says so. Each sleep can
// run a hook first, as a device answering or an audio callback would.
class FakeClock : public Clock {
 public:
  double NowMs() override { return now_ms; }
  void SleepMs(double ms) override {
    ++sleeps;
    if (ms > 0) now_ms += ms;
    if (on_sleep) on_sleep();
  }

  double now_ms = 0;
  int sleeps = 0;
  std::function<void()> on_sleep;
};

}  // namespace orvane
