// A script's callbacks: the Lua functions it gave on_frame, on_breakpoint,
// on_watch, on_write and on_event, and the listeners that call them. Each
// listener is registered only while a callback of its kind exists, so a
// script without callbacks puts nothing on the runs:
//   - on_frame, on_breakpoint: a RunListener on the run control (refresh
//     points, and the end of a run, where the fired breakpoints are known);
//   - on_write, on_watch: the debugger's TickListener, with the written
//     ranges listened to, told after the tick where the watchpoints are
//     matched;
//   - on_event: the monitor's EventListener, told by the monitor's own test
//     when PC reaches the running mode's state manager with the event.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "machine/debug/debug_listener.h"
#include "machine/run_listener.h"
#include "wristapp/wristapp_monitor.h"

namespace orvane {

class Emulator;
class ScriptEngine;

class ScriptCallbacks : public TickListener, public EventListener, public RunListener {
 public:
  static constexpr int kNone = -2;  // LUA_NOREF: no function

  explicit ScriptCallbacks(ScriptEngine& engine);
  ~ScriptCallbacks() override;
  ScriptCallbacks(const ScriptCallbacks&) = delete;
  ScriptCallbacks& operator=(const ScriptCallbacks&) = delete;

  // Each takes a reference to a function in the registry, or kNone to remove
  // the callback, and replaces what the same key had (a range: the same
  // start and end).
  void SetFrame(int ref);
  void SetWatch(int ref);
  void SetBreakpoint(const std::string& name, int ref);
  void SetEvent(uint8_t event, int ref);
  void SetWrite(int32_t start, int32_t end, int ref);
  bool any() const;
  // Every callback goes, and every listener with it.
  void Clear();

  ListenerAnswer AfterTick(std::span<const WatchedAccess> writes, const WatchHit* hit) override;
  ListenerAnswer EventBegan(uint8_t event) override;
  bool WantsRefreshPoints() const override { return frame_ != kNone; }
  void AtRefreshPoint() override;
  void RunEnded() override;

 private:
  struct Named {
    std::string name;
    int ref;
  };
  struct Range {
    int32_t start, end;
    int ref;
  };
  // Registers the listeners the callbacks need, and only those.
  void Update();
  void Release(int ref);

  ScriptEngine& engine_;
  Emulator& emulator_;
  int frame_ = kNone;
  int watch_ = kNone;
  std::vector<Named> breakpoints_;
  std::array<int, 256> events_;
  std::vector<Range> writes_;
  bool run_listening_ = false;
  bool tick_listening_ = false;
  bool event_listening_ = false;
};

}  // namespace orvane
