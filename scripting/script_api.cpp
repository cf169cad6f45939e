/*
 * Builds the script's global table orvane and carries each call from Lua into C++ and back. A
 * function's closure holds its ApiFunction row; Trampoline fetches the row and Guarded checks that
 * the call is allowed, then runs the body with an ApiCall, whose methods read and check the
 * arguments. Bodies report errors by throwing. Guarded turns an exception into a plain Failure,
 * and only Trampoline, once Guarded has returned, raises it as a Lua error. Functions that run the
 * machine also pass on what happened to callbacks during the run.
 */
#include "scripting/script_api.h"

#include <cmath>
#include <cstdio>

#include "emulator/driver.h"
#include "emulator/emulator.h"
#include "machine/debug/debug_text.h"
#include "scripting/script_api_support.h"
#include "scripting/script_callbacks.h"

namespace orvane {

Emulator& ApiCall::emulator() { return engine_.driver().emulator(); }
Machine& ApiCall::machine() { return engine_.driver().emulator().machine(); }

std::string HexText(int64_t value, int digits) {
  char text[24];
  // digits is a least width: 10 with 2 digits gives 0A, but 256 gives 100. A negative value prints
  // as its 64-bit two's complement, so -1 is sixteen Fs.
  std::snprintf(text, sizeof text, "%0*llX", digits, static_cast<long long>(value));
  return text;
}

// Never returns, which the callers rely on: Integer has no return after its last call of it.
void ApiCall::Bad(int i, const std::string& what) const {
  throw ScriptError("bad argument #" + std::to_string(i) + " to '" + function_.name + "' (" + what +
                    ")");
}

int64_t ApiCall::Integer(int i) const {
  int is_number = 0;
  // Lua also converts here: 3.0 and the string "3" both give 3. 3.5 fails although it is a number,
  // hence the separate message.
  const lua_Integer value = lua_.tointegerx(L_, i, &is_number);
  if (is_number) return value;
  if (lua_.type(L_, i) == LUA_TNUMBER) Bad(i, "number has no integer representation");
  Bad(i, "number expected, got " + TypeName(i));
}

int64_t ApiCall::Integer(int i, int64_t min, int64_t max, bool hex) const {
  const int64_t value = Integer(i);
  if (value < min || value > max) {
    // A range that ends at FF or below is told in two digits, a wider one in four: 256 against 0
    // to 255 reads "00 to FF expected, got 100".
    const int digits = max > 0xFF ? 4 : 2;
    Bad(i, (hex ? HexText(min, digits) + " to " + HexText(max, digits)
                : std::to_string(min) + " to " + std::to_string(max)) +
               " expected, got " + (hex ? HexText(value, digits) : std::to_string(value)));
  }
  return value;
}

double ApiCall::Number(int i) const {
  int is_number = 0;
  const lua_Number value = lua_.tonumberx(L_, i, &is_number);
  if (!is_number) Bad(i, "number expected, got " + TypeName(i));
  if (!std::isfinite(value)) Bad(i, "a finite number expected");
  return value;
}

std::string ApiCall::String(int i) const {
  // The type is tested first because lua_tolstring would accept a number and change it into a
  // string on the stack. The size is kept so that zero bytes inside the text survive.
  if (lua_.type(L_, i) != LUA_TSTRING) Bad(i, "string expected, got " + TypeName(i));
  size_t size = 0;
  const char* text = lua_.tolstring(L_, i, &size);
  return std::string(text, size);
}

int ApiCall::FunctionRef(int i) const {
  if (!Has(i)) return ScriptCallbacks::kNone;
  if (lua_.type(L_, i) != LUA_TFUNCTION) Bad(i, "function expected, got " + TypeName(i));
  // ref pops what it stores, so a copy is pushed and the argument stays in its place. The registry
  // entry keeps the function from being collected until it is released with unref.
  lua_.pushvalue(L_, i);
  return lua_.ref(L_, LUA_REGISTRYINDEX);
}

bool ApiCall::HasField(int table, const char* name) const {
  // lua_getfield returns the value's type. A field set to false therefore counts as there; only
  // nil does not.
  const bool has = lua_.getfield(L_, table, name) > LUA_TNIL;
  lua_.pop(L_, 1);
  return has;
}

int64_t ApiCall::IntegerField(int table, const char* name, int64_t min, int64_t max) const {
  lua_.getfield(L_, table, name);
  int is_number = 0;
  const lua_Integer value = lua_.tointegerx(L_, -1, &is_number);
  lua_.pop(L_, 1);
  if (!is_number) Bad(table, std::string("field '") + name + "': an integer expected");
  if (value < min || value > max) {
    Bad(table, std::string("field '") + name + "': " + HexText(min) + " to " + HexText(max) +
                   " expected, got " + HexText(value));
  }
  return value;
}

std::string ApiCall::StringField(int table, const char* name) const {
  lua_.getfield(L_, table, name);
  const bool is_string = lua_.type(L_, -1) == LUA_TSTRING;
  std::string text = is_string ? lua_.tostring(L_, -1) : "";
  lua_.pop(L_, 1);
  if (!is_string) Bad(table, std::string("field '") + name + "': a string expected");
  return text;
}

bool ApiCall::BooleanField(int table, const char* name) const {
  lua_.getfield(L_, table, name);
  // Lua's truth rules apply: a missing field reads as false, and any value but nil and false, even
  // 0, as true.
  const bool value = lua_.toboolean(L_, -1) != 0;
  lua_.pop(L_, 1);
  return value;
}

// Gives the script two results: one word for why the run ended, and the details or nil. Several
// causes can hold at once: a watch hit together with a fired breakpoint gives "watchpoint", the
// first in the order below, while the details have a line for each.
int PushRunOutcome(ApiCall& call, const RunOutcome& outcome) {
  if (!outcome.error.empty()) throw ScriptError(outcome.error);
  Emulator& emulator = call.emulator();
  const uint16_t pc = emulator.machine().state().cpu.regs.pc;
  std::string why;
  auto line = [&why](const std::string& text) { why += (why.empty() ? "" : "\n") + text; };
  if (outcome.watch) line(WatchHitText(*outcome.watch));
  if (outcome.breakpoint) {
    const BreakpointList& list = emulator.run().breakpoints();
    for (int i = 0; i < list.size(); ++i) {
      if (list[i].fired) line("break " + list[i].name + " at PC=" + HexText(pc));
    }
  }
  if (outcome.wristapp_stop) line("wristapp stop at PC=" + HexText(pc));
  const char* reason = outcome.watch           ? "watchpoint"
                       : outcome.breakpoint    ? "breakpoint"
                       : outcome.wristapp_stop ? "wristapp_stop"
                       : outcome.limit         ? "limit"
                       : outcome.paused        ? "paused"
                                               : "done";
  call.Push(std::string(reason));
  if (why.empty()) {
    call.PushNil();
  } else {
    call.Push(why);
  }
  return 2;
}

namespace {

// Why a function cannot be called where the script calls it; nullptr when
// it can.
const char* Refusal(const ScriptEngine& engine, const ApiFunction& f) {
  // Outside callbacks only a run within a run is refused. Inside one, running is refused
  // everywhere, and structural functions only between ticks.
  if (engine.place() == CallbackPlace::kNone) {
    if ((f.flags & kApiRuns) && engine.in_machine_run())
      return "cannot run the machine during a run";
    return nullptr;
  }
  if (f.flags & kApiRuns) return "cannot run the machine from a callback";
  if ((f.flags & kApiStructural) && engine.place() == CallbackPlace::kBetweenTicks) {
    return "cannot be called from on_write, on_watch or on_event (call it from on_frame, or "
           "after the run)";
  }
  return nullptr;
}

// What the guard leaves for the raise: nothing (the body's results), a
// message, or the token that ends the script.
struct Failure {
  // A fixed array, not a std::string: lua_error leaves Trampoline by a long jump, which runs no
  // destructors. Longer messages are cut to 1023 characters.
  char message[1024];
  bool placed;
  void* token;
};

void Copy(Failure& failure, const char* text) {
  std::snprintf(failure.message, sizeof failure.message, "%s", text);
}

// The body inside the guard: every object it makes is gone when this
// returns, before any Lua error is raised.
int Guarded(ScriptEngine& engine, lua_State* L, const ApiFunction& f, Failure& failure) {
  try {
    // A pending end or stop is raised again at each call, so a script that catches the error with
    // pcall cannot carry on using the API.
    if (engine.exit_requested()) throw ScriptUnwind{engine.exit_token()};
    if (engine.stop_requested()) throw ScriptUnwind{engine.stop_token()};
    if (const char* refusal = Refusal(engine, f)) {
      throw ScriptError(std::string("orvane.") + f.name + " " + refusal);
    }
    // Noted before the body runs, so a change counts even when the body fails halfway.
    if ((f.flags & kApiChanges) && engine.place() != CallbackPlace::kNone) engine.NoteChanged();
    ApiCall call(engine, L, f);
    if (!(f.flags & kApiRuns)) return f.body(call);
    // A run: the callbacks it runs may fail, end or stop the script.
    engine.BeginMachineRun();
    int results;
    try {
      results = f.body(call);
    } catch (...) {
      // The run's mark must be cleared on this way out too, or later runs would be refused as
      // nested.
      engine.EndMachineRun();
      throw;
    }
    engine.EndMachineRun();
    // The body may have returned normally although a callback failed; its results are then dropped
    // and the callback's error is thrown in their place.
    if (engine.callback_failed()) {
      engine.DropCallbacks();
      throw PlacedScriptError(engine.TakeCallbackError());
    }
    if (engine.exit_requested()) throw ScriptUnwind{engine.exit_token()};
    if (engine.stop_requested()) throw ScriptUnwind{engine.stop_token()};
    return results;
  } catch (const ScriptUnwind& unwind) {
    failure.token = unwind.token;
  } catch (const PlacedScriptError& error) {
    Copy(failure, error.what());
    // Keeps Trampoline from putting the calling line in front of the message.
    failure.placed = true;
  } catch (const std::exception& error) {
    Copy(failure, error.what());
  }
  return -1;
}

// Every function of `orvane`: its row is the closure's upvalue.
int Trampoline(lua_State* L) {
  ScriptEngine& engine = ScriptEngine::Of(L);
  const LuaLibrary& lua = engine.lua();
  const auto* f = static_cast<const ApiFunction*>(lua.touserdata(L, lua_upvalueindex(1)));
  Failure failure;
  failure.message[0] = '\0';
  failure.placed = false;
  failure.token = nullptr;
  const int results = Guarded(engine, L, *f, failure);
  if (results >= 0) return results;
  // The token goes out as a bare light userdata, not as text, so it can be told from an ordinary
  // error by its address.
  if (failure.token != nullptr) {
    lua.pushlightuserdata(L, failure.token);
    return lua.error(L);
  }
  if (failure.placed) {
    lua.pushstring(L, failure.message);
    return lua.error(L);
  }
  // At the script's line that called.
  lua.where(L, 1);
  // lua_where has left a prefix such as "script.lua:12: " on the stack, and concat joins the
  // message to it.
  lua.pushstring(L, failure.message);
  lua.concat(L, 2);
  return lua.error(L);
}

void AddFunctions(const LuaLibrary& lua, lua_State* L, std::span<const ApiFunction> rows) {
  for (const ApiFunction& f : rows) {
    // The closure keeps only the row's address, so the rows must outlive the Lua state. The table
    // being filled is on top of the stack at the start and again after each round.
    lua.pushlightuserdata(L, const_cast<ApiFunction*>(&f));
    lua.pushcclosure(L, &Trampoline, 1);
    lua.setfield(L, -2, f.name);
  }
}

}  // namespace

namespace {

// Labels both ways: labels.time_refresh is its address, labels[0x0376] its
// name; nil for none. Read from the labels as they are now, so a reload of
// labels.cfg shows at once.
int LabelsIndex(ApiCall& call) {
  const Labels& labels = call.emulator().labels();
  // Lua calls __index with the table and the key, so the key is argument 2. A numeric string such
  // as "10" is looked up as a name, not as an address.
  if (call.Type(2) == LUA_TNUMBER) {
    const int64_t address = call.Integer(2);
    if (address < 0 || address > 0xFFFF || labels.At(static_cast<int>(address)).empty()) {
      call.PushNil();
    } else {
      call.Push(labels.At(static_cast<int>(address)));
    }
    return 1;
  }
  const std::string name = call.String(2);
  // Searches upwards, so of two addresses with the same label the lower one is returned. An empty
  // name would match the first address without a label, and so gives nil.
  for (int a = 0; a <= 0xFFFF; ++a) {
    if (!name.empty() && labels.At(a) == name) {
      call.Push(int64_t{a});
      return 1;
    }
  }
  call.PushNil();
  return 1;
}

constexpr ApiFunction kLabelsIndex{"labels", LabelsIndex, kApiLooks};

}  // namespace

void RegisterScriptApi(ScriptEngine& engine, lua_State* L) {
  const LuaLibrary& lua = engine.lua();
  lua.createtable(L, 0, 64);
  AddFunctions(lua, L, MachineApi());
  AddFunctions(lua, L, DebugApi());
  // labels is an empty table, so that reading a key from it falls through to __index in its
  // metatable. The stack holds orvane, labels and the metatable here; the calls below pop each
  // into its place, and setglobal leaves the stack as it was found.
  lua.createtable(L, 0, 0);
  lua.createtable(L, 0, 1);
  lua.pushlightuserdata(L, const_cast<ApiFunction*>(&kLabelsIndex));
  lua.pushcclosure(L, &Trampoline, 1);
  lua.setfield(L, -2, "__index");
  lua.setmetatable(L, -2);
  lua.setfield(L, -2, "labels");
  lua.setglobal(L, "orvane");
}

}  // namespace orvane
