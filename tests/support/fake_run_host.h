// A run-loop host for tests: counts refreshes and event processing, and keeps
// a real clock that moves only when the loop waits on it (or when told).
#pragma once

#include <algorithm>
#include <functional>

#include "machine/run_host.h"

namespace orvane::testing {

class FakeRunHost : public RunHost {
 public:
  void CommitEdits() override { ++commits; }
  void UpdateWindows() override { ++window_updates; }
  void UpdateStatusBar() override { ++status_updates; }
  void ProcessEvents() override {
    ++event_passes;
    if (on_events) on_events();
  }
  double RealTimeMs() override { return now_ms; }
  void WaitForRealTime(double target_ms) override {
    ++waits;
    now_ms = std::max(now_ms, target_ms);
  }

  int commits = 0, window_updates = 0, status_updates = 0, event_passes = 0, waits = 0;
  double now_ms = 1000;
  // Runs at each event pass, as a user's command would.
  std::function<void()> on_events;
};

}  // namespace orvane::testing
