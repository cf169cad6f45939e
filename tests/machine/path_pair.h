// Two machines on the same ROM, one run by the clock-by-clock loop (the
// reference) and one by the fast path, given the same commands. After each
// command everything either path can show is compared: the whole state block,
// the access flags, the buzzer's recorded changes, the run loop's counters,
// flags and messages, the ticks at which it refreshed and let events in, and
// what the debugger's aids hold (the call stack, the last writers, the
// watchpoint hit, the trace).
// At the first difference the pair goes back to the last state both agreed on
// and looks for the first tick after which the two blocks differ.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "devices/buzzer/buzzer_events.h"
#include "machine/run_control.h"
#include "tests/support/fake_run_host.h"
#include "tests/support/test_machine.h"

namespace orvane::testing {

class PathPair {
 public:
  struct Side {
    explicit Side(bool clock_by_clock);
    TestMachine t;
    FakeRunHost host;
    RunControl run;
    std::vector<double> event_times;  // emulated time at each event pass
    std::vector<BuzzerEvent> sound;   // every change the buzzer recorded
    std::function<void()> at_events;  // a user's action at each event pass
    Machine& machine() { return t.machine(); }
    StateBlock& state() { return t.state(); }
  };

  // Assembles the source into both ROMs; empty: the ROMs stay as they are
  // (load one with Rom).
  explicit PathPair(const std::string& source = "");
  // The same ROM bytes into both, and a reset.
  void Rom(const std::vector<uint8_t>& image);
  void LoadRomFile(const std::string& file);

  // The same action on both machines (a button, a poke, a setting).
  void Both(const std::function<void(Side&)>& action) {
    OnEach(action);
    Agree();
  }
  Side& reference() { return *ref_; }
  Side& fast() { return *fast_; }
  int Symbol(const std::string& name) const { return ref_->t.Symbol(name); }

  // Commands given to both; each is followed by the comparison. False once
  // the two have differed (the test has then failed with the details).
  bool Ticks(int64_t ticks);
  bool Ms(double ms);
  bool Run(RunMode mode, int stop_address);
  bool SingleStep();
  bool StepOver();
  bool StepOut();
  bool StepBackwards();
  // Any other command, the same on both, then the comparison.
  bool Each(const std::string& what, const std::function<void(Side&)>& action);

  // Runs `total` ticks in runs of `every` ticks, comparing after each.
  bool TicksEvery(int64_t every, int64_t total);

  int64_t ticks() const { return ticks_; }
  bool same() const { return same_; }

 private:
  void OnEach(const std::function<void(Side&)>& action) {
    action(*ref_);
    action(*fast_);
  }
  bool Compare(const std::string& after);
  // Takes the reference's block as the state both agree on.
  void Agree();
  // The first tick after the last agreed state at which the blocks differ.
  std::string LocateFirstDifference();
  void Drain(Side& side);

  std::unique_ptr<Side> ref_, fast_;
  int64_t ticks_ = 0;  // ticks the reference has run
  bool same_ = true;
  std::unique_ptr<StateBlock> agreed_;  // the last block both had
  int64_t agreed_ticks_ = 0;
  uint64_t trace_agreed_ = 0;  // trace entries recorded when the two last agreed
};

// Where a state-block offset lies, for messages: "0x8C10 time_ms".
std::string StateOffsetName(int offset);

}  // namespace orvane::testing
