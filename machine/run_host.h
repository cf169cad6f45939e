// What the run loop needs from whoever hosts it: the GUI implements this with
// Qt, the headless runner and the tests without.
#pragma once

#include "machine/real_clock.h"
#include "platform/clock.h"

namespace orvane {

class RunHost {
 public:
  virtual ~RunHost() = default;

  // Every visible window writes the user's edits back into the state block.
  virtual void CommitEdits() = 0;
  // Every visible window redraws itself from the block, then the status bar.
  virtual void UpdateWindows() = 0;
  virtual void UpdateStatusBar() = 0;
  // Let the window system deliver pending events (menus, buttons); commands
  // given there run nested inside the loop.
  virtual void ProcessEvents() = 0;
  // Whether its refreshes show anything: a host without windows has nothing
  // to do at the refresh points of a run (RunControl::WantsRefreshPoints).
  virtual bool WantsRefreshPoints() const { return true; }

  // The real clock in milliseconds: the audio clock while sound is open,
  // otherwise a steady millisecond counter.
  virtual double RealTimeMs() = 0;
  // Returns once the real clock has reached target_ms, sleeping meanwhile
  // (at once when it is already past).
  virtual void WaitForRealTime(double target_ms) = 0;
};

// A host with no windows. Its real clock is the host's steady clock, or the
// one given, and follows the audio clock once told of a sound stream.
class HeadlessRunHost : public RunHost {
 public:
  HeadlessRunHost() : clock_(steady_) {}
  explicit HeadlessRunHost(Clock& steady) : clock_(steady) {}

  void CommitEdits() override {}
  void UpdateWindows() override {}
  void UpdateStatusBar() override {}
  void ProcessEvents() override {}
  bool WantsRefreshPoints() const override { return false; }
  double RealTimeMs() override { return clock_.NowMs(); }
  void WaitForRealTime(double target_ms) override { clock_.WaitUntil(target_ms); }

  RealClock& real_clock() { return clock_; }

 private:
  SteadyClock steady_;  // unused when a clock is given
  RealClock clock_;
};

}  // namespace orvane
