/*
 * Keeps the Lua functions a script handed over as registry references and calls them when the
 * emulator reports something. Each setter swaps a reference and ends in Update, which brings the
 * registered listeners in line with what is now held. During a run the listener methods push their
 * arguments on the Lua stack, go through ScriptEngine::Call and turn its answer into stop, changed
 * or nothing for the run. RunEnded comes last, for breakpoint callbacks and for reporting a
 * callback's error.
 */
#include "scripting/script_callbacks.h"

#include <algorithm>

#include "emulator/driver.h"
#include "emulator/emulator.h"
#include "machine/debug/debug_text.h"
#include "scripting/script_engine.h"

namespace orvane {

namespace {

// The stronger of two answers: a stop over a change over nothing.
ListenerAnswer Stronger(ListenerAnswer a, ListenerAnswer b) {
  // Compares the enumerators' numeric values, so they must stay numbered in rising order from
  // nothing through changed to stop.
  return static_cast<uint8_t>(a) >= static_cast<uint8_t>(b) ? a : b;
}

}  // namespace

ScriptCallbacks::ScriptCallbacks(ScriptEngine& engine)
    : engine_(engine), emulator_(engine.driver().emulator()) {
  // The array has no initial value of its own, and a zero left in it would count as a function
  // reference.
  events_.fill(kNone);
}

// Needs the Lua state still open to give the references back; ScriptEngine's destructor resets
// this object before it closes the state.
ScriptCallbacks::~ScriptCallbacks() { Clear(); }

void ScriptCallbacks::Release(int ref) {
  if (ref != kNone) engine_.lua().unref(engine_.state(), LUA_REGISTRYINDEX, ref);
}

void ScriptCallbacks::SetFrame(int ref) {
  Release(frame_);
  frame_ = ref;
  Update();
}

void ScriptCallbacks::SetWatch(int ref) {
  Release(watch_);
  watch_ = ref;
  Update();
}

// Names stay unique: an old entry is released and erased before the new one is appended, so a
// replaced callback moves to the end of the list.
void ScriptCallbacks::SetBreakpoint(const std::string& name, int ref) {
  auto it = std::find_if(breakpoints_.begin(), breakpoints_.end(),
                         [&name](const Named& n) { return n.name == name; });
  if (it != breakpoints_.end()) {
    Release(it->ref);
    breakpoints_.erase(it);
  }
  if (ref != kNone) breakpoints_.push_back({name, ref});
  Update();
}

void ScriptCallbacks::SetEvent(uint8_t event, int ref) {
  Release(events_[event]);
  events_[event] = ref;
  Update();
}

// Only an exact match of both ends replaces an entry. Ranges 10 to 20 and 15 to 15 are held side
// by side, and a write to 15 calls both functions.
void ScriptCallbacks::SetWrite(int32_t start, int32_t end, int ref) {
  auto it = std::find_if(writes_.begin(), writes_.end(),
                         [&](const Range& r) { return r.start == start && r.end == end; });
  if (it != writes_.end()) {
    Release(it->ref);
    writes_.erase(it);
  }
  if (ref != kNone) writes_.push_back({start, end, ref});
  Update();
}

bool ScriptCallbacks::any() const {
  return frame_ != kNone || watch_ != kNone || !breakpoints_.empty() || !writes_.empty() ||
         std::any_of(events_.begin(), events_.end(), [](int ref) { return ref != kNone; });
}

void ScriptCallbacks::Clear() {
  Release(frame_);
  Release(watch_);
  for (const Named& n : breakpoints_) Release(n.ref);
  for (const Range& r : writes_) Release(r.ref);
  for (int ref : events_) Release(ref);
  // The references are reset after their release, so a second Clear, such as the destructor's
  // after DropCallbacks, frees nothing twice.
  frame_ = watch_ = kNone;
  breakpoints_.clear();
  writes_.clear();
  events_.fill(kNone);
  Update();
}

void ScriptCallbacks::Update() {
  RunControl& run = emulator_.run();
  DebugAids& debug = emulator_.machine().debug();
  CurrentWristappMonitor& monitor = emulator_.monitor();

  // The run listener also hears of a run's end, where a callback's error
  // is told when the script did not make the run.
  const bool run_listening = any();
  // The flag remembers what was registered last, so several callbacks still add this listener only
  // once.
  if (run_listening != run_listening_) {
    if (run_listening) {
      run.AddListener(this);
    } else {
      run.RemoveListener(this);
    }
    run_listening_ = run_listening;
  }

  const bool tick_listening = watch_ != kNone || !writes_.empty();
  std::vector<WatchpointList::AddressRange> ranges;
  for (const Range& r : writes_) ranges.push_back({r.start, r.end});
  // Handed over even if the listener itself stays, since the ranges may differ. When the last
  // callback has just gone, this passes an empty list once more.
  if (tick_listening || tick_listening_) debug.watchpoints().SetListenedWrites(std::move(ranges));
  if (tick_listening != tick_listening_) debug.SetListener(tick_listening ? this : nullptr);
  tick_listening_ = tick_listening;

  EventCodes codes{};
  bool events = false;
  for (int e = 0; e < 256; ++e) {
    if (events_[e] == kNone) continue;
    // One bit for each event in 64-bit words: event 200 sets bit 8 of word 3, as 3 * 64 + 8 = 200.
    codes[e >> 6] |= uint64_t{1} << (e & 63);
    events = true;
  }
  if (events || event_listening_) monitor.SetEventListener(events ? this : nullptr, codes);
  event_listening_ = events;
}

// After a callback fails or the script is stopped, Call drops the arguments of later ones and
// answers kStop, so the loops need no early exit. After a mere pause the remaining callbacks still
// run, and Stronger keeps the stop.
ListenerAnswer ScriptCallbacks::AfterTick(std::span<const WatchedAccess> writes,
                                          const WatchHit* hit) {
  lua_State* L = engine_.state();
  const LuaLibrary& lua = engine_.lua();
  ListenerAnswer answer = ListenerAnswer::kNothing;
  for (const WatchedAccess& w : writes) {
    // By index: a callback may not add or remove callbacks here, but the
    // list is read afresh all the same.
    for (size_t i = 0; i < writes_.size(); ++i) {
      const Range r = writes_[i];
      // Both ends belong to the range.
      if (w.address < r.start || w.address > r.end) continue;
      lua.pushinteger(L, w.address);
      lua.pushinteger(L, w.value);
      lua.pushinteger(L, w.pc);
      answer = Stronger(answer, engine_.Call(r.ref, 3, CallbackPlace::kBetweenTicks));
    }
  }
  if (hit != nullptr && watch_ != kNone) {
    lua.createtable(L, 0, 6);
    lua.pushinteger(L, hit->address);
    lua.setfield(L, -2, "address");
    lua.pushinteger(L, hit->value);
    lua.setfield(L, -2, "value");
    lua.pushstring(L, AccessKindLetter(hit->kind));
    lua.setfield(L, -2, "kind");
    lua.pushinteger(L, hit->pc);
    lua.setfield(L, -2, "pc");
    lua.pushboolean(L, hit->watchpoint.space == WatchSpace::kEeprom);
    lua.setfield(L, -2, "eeprom");
    lua.pushstring(L, WatchHitText(*hit).c_str());
    lua.setfield(L, -2, "text");
    answer = Stronger(answer, engine_.Call(watch_, 1, CallbackPlace::kBetweenTicks));
  }
  return answer;
}

ListenerAnswer ScriptCallbacks::EventBegan(uint8_t event) {
  if (events_[event] == kNone) return ListenerAnswer::kNothing;
  engine_.lua().pushinteger(engine_.state(), event);
  ListenerAnswer answer = engine_.Call(events_[event], 1, CallbackPlace::kBetweenTicks);
  // The breakpoints were asked before this test, on the machine as it was:
  // asked again on what the callback left, here, where both run paths ask
  // it, they go on from the same evaluation.
  BreakpointList& breakpoints = emulator_.run().breakpoints();
  // Only a change needs the second test: a stop already ends the run, and without a change the
  // first evaluation still holds.
  if (answer == ListenerAnswer::kChanged && !breakpoints.empty() &&
      breakpoints.CheckBreakpoints(emulator_.machine().state().cpu.regs)) {
    answer = ListenerAnswer::kStop;
  }
  return answer;
}

void ScriptCallbacks::AtRefreshPoint() {
  if (frame_ == kNone) return;
  engine_.lua().pushnumber(engine_.state(), emulator_.machine().state().time_ms);
  // This listener method returns nothing, so a stop has to be passed on through the run control.
  if (engine_.Call(frame_, 1, CallbackPlace::kBetweenPasses) == ListenerAnswer::kStop) {
    emulator_.run().Pause();
  }
}

void ScriptCallbacks::RunEnded() {
  RunControl& run = emulator_.run();
  if (!run.break_stop().empty() && !breakpoints_.empty()) {
    const BreakpointList& list = run.breakpoints();
    // Read before any callback runs, so each fired breakpoint's function gets the PC the run ended
    // at, even if an earlier one changes the registers.
    const uint16_t pc = emulator_.machine().state().cpu.regs.pc;
    for (int i = 0; i < list.size(); ++i) {
      if (!list[i].fired) continue;
      for (size_t k = 0; k < breakpoints_.size(); ++k) {
        if (breakpoints_[k].name != list[i].name) continue;
        engine_.lua().pushstring(engine_.state(), list[i].name.c_str());
        engine_.lua().pushinteger(engine_.state(), pc);
        engine_.Call(breakpoints_[k].ref, 2, CallbackPlace::kBetweenPasses);
        break;
      }
    }
  }
  // Comes last because it may drop the callbacks, which empties the lists walked above.
  engine_.ReportCallbackError();
}

}  // namespace orvane
