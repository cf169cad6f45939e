#include "scripting/script_engine.h"

#include "emulator/driver.h"
#include "emulator/emulator.h"
#include "scripting/script_api.h"
#include "scripting/script_callbacks.h"

namespace orvane {

namespace {

// The count hook looks this often, in Lua instructions.
constexpr int kHookEvery = 1000;

// The state's setup, run protected so that Lua running out of memory there
// is an error and not an abort.
int Setup(lua_State* L) {
  ScriptEngine& engine = ScriptEngine::Of(L);
  const LuaLibrary& lua = engine.lua();
  lua.openlibs(L);
  RegisterScriptApi(engine, L);
  return 0;
}

}  // namespace

ScriptEngine::ScriptEngine(Driver& driver, ScriptOutput& output)
    : driver_(driver), output_(output) {}

ScriptEngine::~ScriptEngine() {
  // The listeners go before the functions they call.
  callbacks_.reset();
  if (state_ != nullptr) lua_.close(state_);
}

ScriptEngine& ScriptEngine::Of(lua_State* L) {
  return **static_cast<ScriptEngine**>(lua_getextraspace(L));
}

bool ScriptEngine::Open(std::string& error, const char* library) {
  if (state_ != nullptr) return true;
  if (!lua_.Open(error, library)) return false;
  lua_State* L = lua_.newstate();
  if (L == nullptr) {
    error = "Lua could not make its state: out of memory";
    return false;
  }
  *static_cast<ScriptEngine**>(lua_getextraspace(L)) = this;
  lua_.pushcfunction(L, &Setup);
  if (lua_.pcall(L, 0, 0, 0) != LUA_OK) {
    error = "Lua could not be set up: " + std::string(lua_.tostring(L, -1));
    lua_.close(L);
    return false;
  }
  // print writes where the front end shows it; os.exit ends the script, not
  // the program, which then closes everything in order.
  lua_.pushcfunction(L, &Print);
  lua_.setglobal(L, "print");
  lua_.getglobal(L, "os");
  lua_.pushcfunction(L, &Exit);
  lua_.setfield(L, -2, "exit");
  lua_.pop(L, 1);
  lua_.sethook(L, &CountHook, LUA_MASKCOUNT, kHookEvery);
  state_ = L;
  callbacks_ = std::make_unique<ScriptCallbacks>(*this);
  return true;
}

ScriptResult ScriptEngine::RunFile(const std::string& file, const std::vector<std::string>& args) {
  ScriptResult result;
  if (state_ == nullptr || busy()) {
    result.kind = ScriptResult::kFailed;
    result.message = state_ == nullptr ? "Lua is not open" : "a script is running";
    return result;
  }
  DropCallbacks();
  exit_requested_ = stop_requested_ = false;
  callback_error_.clear();
  lua_State* L = state_;
  if (lua_.loadfile(L, file.c_str()) != LUA_OK) return ResultOfError();
  lua_.createtable(L, static_cast<int>(args.size()), 1);
  lua_.pushstring(L, file.c_str());
  lua_.rawseti(L, -2, 0);
  for (size_t i = 0; i < args.size(); ++i) {
    lua_.pushstring(L, args[i].c_str());
    lua_.rawseti(L, -2, static_cast<lua_Integer>(i + 1));
  }
  lua_.setglobal(L, "arg");
  for (const std::string& a : args) lua_.pushstring(L, a.c_str());
  return Protected(static_cast<int>(args.size()), 0);
}

ScriptResult ScriptEngine::RunStatement(const std::string& text) {
  ScriptResult result;
  if (state_ == nullptr || busy()) {
    result.kind = ScriptResult::kFailed;
    result.message = state_ == nullptr ? "Lua is not open" : "a script is running";
    return result;
  }
  exit_requested_ = stop_requested_ = false;
  callback_error_.clear();
  lua_State* L = state_;
  // An expression first, whose values are printed, as Lua's own prompt does.
  const int top = lua_.gettop(L);
  if (lua_.loadbuffer(L, "return " + text, "=statement") != LUA_OK) {
    lua_.pop(L, 1);
    if (lua_.loadbuffer(L, text, "=statement") != LUA_OK) return ResultOfError();
  }
  result = Protected(0, LUA_MULTRET);
  const int results = lua_.gettop(L) - top;
  if (result.kind == ScriptResult::kDone && results > 0) {
    lua_.getglobal(L, "print");
    lua_.insert(L, top + 1);
    if (lua_.pcall(L, results, 0, 0) != LUA_OK) return ResultOfError();
  }
  lua_.settop(L, top);
  return result;
}

ScriptResult ScriptEngine::Protected(int nargs, int nresults) {
  lua_State* L = state_;
  ++depth_;
  instructions_ = 0;
  const int status = lua_.pcall(L, nargs, nresults, 0);
  --depth_;
  ScriptResult result;
  if (status != LUA_OK) {
    result = ResultOfError();
  } else if (exit_requested_) {
    // os.exit or a stop whose raise a pcall of the script caught.
    result.kind = ScriptResult::kExited;
    result.status = exit_status_;
  } else if (stop_requested_) {
    result.kind = ScriptResult::kStopped;
    result.message = stop_reason_;
  }
  // Told once: the next script or statement starts afresh.
  exit_requested_ = stop_requested_ = false;
  stop_reason_.clear();
  return result;
}

// The error value on top of the stack, which it takes.
ScriptResult ScriptEngine::ResultOfError() {
  lua_State* L = state_;
  ScriptResult result;
  void* token = lua_.type(L, -1) == LUA_TLIGHTUSERDATA ? lua_.touserdata(L, -1) : nullptr;
  if (token == exit_token() || exit_requested_) {
    result.kind = ScriptResult::kExited;
    result.status = exit_status_;
  } else if (token == stop_token() || stop_requested_) {
    result.kind = ScriptResult::kStopped;
    result.message = stop_reason_;
  } else {
    result.kind = ScriptResult::kFailed;
    const char* text = lua_.type(L, -1) == LUA_TSTRING ? lua_.tostring(L, -1) : nullptr;
    result.message = text != nullptr ? text
                                     : std::string("(error object is a ") +
                                           lua_.type_name(L, lua_.type(L, -1)) + " value)";
  }
  lua_.pop(L, 1);
  return result;
}

void ScriptEngine::RequestStop() {
  if (!busy()) return;
  stop_requested_ = true;
  if (stop_reason_.empty()) stop_reason_ = "the script was stopped";
  driver_.emulator().run().Pause();
}

void ScriptEngine::RequestExit(int status) {
  exit_requested_ = true;
  exit_status_ = status;
}

bool ScriptEngine::has_callbacks() const { return callbacks_ != nullptr && callbacks_->any(); }

void ScriptEngine::DropCallbacks() {
  if (callbacks_) callbacks_->Clear();
}

ListenerAnswer ScriptEngine::Call(int ref, int nargs, CallbackPlace place) {
  lua_State* L = state_;
  if (callback_failed() || exit_requested_ || stop_requested_) {
    lua_.pop(L, nargs);
    return ListenerAnswer::kStop;
  }
  lua_.rawgeti(L, LUA_REGISTRYINDEX, ref);
  lua_.insert(L, -nargs - 1);
  const CallbackPlace outer_place = place_;
  const int64_t outer_count = instructions_;
  place_ = place;
  instructions_ = 0;
  changed_ = pause_ = false;
  ++depth_;
  const int status = lua_.pcall(L, nargs, 0, 0);
  --depth_;
  place_ = outer_place;
  instructions_ = outer_count;
  if (status != LUA_OK) {
    // A stop or os.exit from inside has set its flag; anything else failed.
    const ScriptResult failed = ResultOfError();
    if (failed.kind == ScriptResult::kFailed) callback_error_ = failed.message;
    return ListenerAnswer::kStop;
  }
  // What a command writes reaches the step-back history: its next snapshot
  // copies everything again.
  if (changed_) driver_.emulator().run().history().ForgetSharing();
  if (pause_) return ListenerAnswer::kStop;
  return changed_ ? ListenerAnswer::kChanged : ListenerAnswer::kNothing;
}

void ScriptEngine::BeginMachineRun() { ++machine_runs_; }

void ScriptEngine::EndMachineRun() {
  --machine_runs_;
  instructions_ = 0;
}

std::string ScriptEngine::TakeCallbackError() {
  std::string error;
  error.swap(callback_error_);
  return error;
}

void ScriptEngine::ReportCallbackError() {
  if (in_machine_run() || busy()) return;  // the script's own run call says it
  if (callback_failed()) {
    output_.Error(TakeCallbackError());
  } else if (exit_requested_) {
    output_.Print("the script ended (os.exit " + std::to_string(exit_status_) + ")");
  } else if (stop_requested_) {
    output_.Print(stop_reason_);
  } else {
    return;
  }
  exit_requested_ = stop_requested_ = false;
  stop_reason_.clear();
  DropCallbacks();
}

void ScriptEngine::CountHook(lua_State* L, lua_Debug*) {
  ScriptEngine& engine = Of(L);
  engine.instructions_ += kHookEvery;
  if (!engine.exit_requested_ && !engine.stop_requested_) {
    if (engine.instructions_ <= engine.instruction_bound_) return;
    engine.StopForInstructions(L);
  }
  // Nothing with a destructor lives in this frame: the raise leaves it.
  engine.lua_.pushlightuserdata(L,
                                engine.exit_requested_ ? engine.exit_token() : engine.stop_token());
  engine.lua_.error(L);
}

void ScriptEngine::StopForInstructions(lua_State* L) {
  lua_.where(L, 0);
  std::string where = lua_.tostring(L, -1);
  lua_.pop(L, 1);
  stop_requested_ = true;
  stop_reason_ = where + "stopped after " + std::to_string(instruction_bound_) +
                 " Lua instructions without a call that runs the watch";
}

// print: the values as tostring gives them, separated by tabs. The words are
// joined on Lua's stack, where a __tostring that fails can raise, and only
// then copied out.
int ScriptEngine::Print(lua_State* L) {
  ScriptEngine& engine = Of(L);
  const LuaLibrary& lua = engine.lua_;
  const int n = lua.gettop(L);
  for (int i = 1; i <= n; ++i) {
    lua.tolstring_meta(L, i, nullptr);
    if (i < n) lua.pushstring(L, "\t");
  }
  if (n == 0) {
    lua.pushstring(L, "");
  } else {
    lua.concat(L, 2 * n - 1);
  }
  engine.PrintTop(L);
  return 0;
}

void ScriptEngine::PrintTop(lua_State* L) {
  size_t size = 0;
  const char* text = lua_.tolstring(L, -1, &size);
  output_.Print(std::string(text, size));
}

// os.exit([code]): true or nothing is 0, false 1, a number itself.
int ScriptEngine::Exit(lua_State* L) {
  ScriptEngine& engine = Of(L);
  const LuaLibrary& lua = engine.lua_;
  int status = 0;
  if (lua.type(L, 1) == LUA_TBOOLEAN) {
    status = lua.toboolean(L, 1) ? 0 : 1;
  } else if (!lua.isnoneornil(L, 1)) {
    status = static_cast<int>(lua.tointegerx(L, 1, nullptr));
  }
  engine.RequestExit(status);
  lua.pushlightuserdata(L, engine.exit_token());
  return lua.error(L);
}

}  // namespace orvane
