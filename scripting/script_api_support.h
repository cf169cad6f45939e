// What the functions of `orvane` are made of: a table of rows (name, body,
// what the function may do), the arguments read with the program's own
// errors, and the results pushed. A body throws ScriptError for what the
// script did wrong; the guard around it (script_api.cpp) turns that into a
// Lua error at the script's line once no object of the body is left.
#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>

#include "scripting/script_engine.h"

namespace orvane {

class Emulator;
class Machine;
struct RunOutcome;

// An error of the script's own making: "bad argument #1 to 'read8' ...".
struct ScriptError : std::runtime_error {
  using std::runtime_error::runtime_error;
};
// An error whose message already says where it happened (a callback's).
struct PlacedScriptError : std::runtime_error {
  using std::runtime_error::runtime_error;
};
// The script ends: os.exit from a callback, or a stop from outside.
struct ScriptUnwind {
  void* token;
};

class ApiCall;

// What a function may do, and so where it may be called.
enum ApiFlags : uint8_t {
  kApiLooks = 0,
  kApiChanges = 1,     // changes the machine: a callback that calls it changed it
  kApiRuns = 2,        // runs the machine: not from a callback
  kApiStructural = 4,  // changes what the run loop looks at: not between ticks
};

struct ApiFunction {
  const char* name;
  int (*body)(ApiCall& call);  // the number of results it pushed
  uint8_t flags;
};

// The rows of each part of the table.
std::span<const ApiFunction> MachineApi();
std::span<const ApiFunction> DebugApi();

class ApiCall {
 public:
  ApiCall(ScriptEngine& engine, lua_State* L, const ApiFunction& function)
      : engine_(engine), lua_(engine.lua()), L_(L), function_(function) {}

  ScriptEngine& engine() { return engine_; }
  Emulator& emulator();
  Machine& machine();
  const LuaLibrary& lua() const { return lua_; }
  lua_State* state() { return L_; }

  // Arguments, from 1.
  int count() const { return lua_.gettop(L_); }
  bool Has(int i) const { return !lua_.isnoneornil(L_, i); }
  int Type(int i) const { return lua_.type(L_, i); }
  int64_t Integer(int i) const;
  int64_t Integer(int i, int64_t min, int64_t max, bool hex = false) const;
  int64_t IntegerOr(int i, int64_t fallback, int64_t min, int64_t max) const {
    return Has(i) ? Integer(i, min, max) : fallback;
  }
  double Number(int i) const;
  std::string String(int i) const;
  bool Boolean(int i) const { return lua_.toboolean(L_, i) != 0; }
  // A function argument (or nil): a reference to it in the registry, or
  // ScriptCallbacks::kNone for nil.
  int FunctionRef(int i) const;
  // Fields of a table argument.
  bool HasField(int table, const char* name) const;
  int64_t IntegerField(int table, const char* name, int64_t min, int64_t max) const;
  std::string StringField(int table, const char* name) const;
  bool BooleanField(int table, const char* name) const;
  // The array part's elements, from 1, pushed one at a time.
  int64_t Length(int table) const { return static_cast<int64_t>(lua_.rawlen(L_, table)); }
  // "bad argument #i to 'name' (what)".
  [[noreturn]] void Bad(int i, const std::string& what) const;
  const char* name() const { return function_.name; }

  // Results.
  void Push(int64_t value) { lua_.pushinteger(L_, value); }
  void PushNumber(double value) { lua_.pushnumber(L_, value); }
  void Push(const std::string& text) { lua_.pushlstring(L_, text.data(), text.size()); }
  void PushBool(bool value) { lua_.pushboolean(L_, value); }
  void PushNil() { lua_.pushnil(L_); }
  void NewTable(int array = 0, int fields = 0) { lua_.createtable(L_, array, fields); }
  // Set on the table on top of the stack.
  void Field(const char* name, int64_t value) {
    Push(value);
    lua_.setfield(L_, -2, name);
  }
  void Field(const char* name, const std::string& text) {
    Push(text);
    lua_.setfield(L_, -2, name);
  }
  void FieldBool(const char* name, bool value) {
    PushBool(value);
    lua_.setfield(L_, -2, name);
  }
  // The value on top of the stack becomes element i of the table below it.
  void SetElement(int64_t i) { lua_.rawseti(L_, -2, i); }

 private:
  std::string TypeName(int i) const { return lua_.type_name(L_, lua_.type(L_, i)); }

  ScriptEngine& engine_;
  const LuaLibrary& lua_;
  lua_State* L_;
  const ApiFunction& function_;
};

// The two results of every call that runs the machine: why the run ended
// ("done", "breakpoint", "watchpoint", "wristapp_stop", "limit", "paused")
// and what stopped it as orvane-cli prints it, or nil. An emulation error
// raises it instead.
int PushRunOutcome(ApiCall& call, const RunOutcome& outcome);

// "0000 to FFFF" style.
std::string HexText(int64_t value, int digits = 4);

}  // namespace orvane
