// What the run loop needs from whoever hosts it: the GUI implements this with
// Qt, the headless runner and the tests without.
#pragma once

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

  // The real clock in milliseconds: the audio clock while sound is open,
  // otherwise a steady millisecond counter.
  virtual double RealTimeMs() = 0;
  // Returns once the real clock has reached target_ms, sleeping meanwhile
  // (at once when it is already past).
  virtual void WaitForRealTime(double target_ms) = 0;
};

// A host with no windows: the real clock is std::chrono::steady_clock and the
// wait sleeps until the target.
class HeadlessRunHost : public RunHost {
 public:
  void CommitEdits() override {}
  void UpdateWindows() override {}
  void UpdateStatusBar() override {}
  void ProcessEvents() override {}
  double RealTimeMs() override;
  void WaitForRealTime(double target_ms) override;
};

}  // namespace orvane
