// A Lua script over one emulator: the state with the global table `orvane`
// (script_api.h lists its functions), the script's print and os.exit, its
// callbacks (script_callbacks.h), and the rules of when it may do what.
//
// Everything a script calls acts through the same machine, run control,
// debugger aids and wristapp code as the windows and orvane-cli, and its
// runs through the Driver, bounded as orvane-cli's are. A script is the
// user's own program, like a shell script: the standard libraries stay
// open.
//
// Lua raises its errors with a long jump. The binding never lets one cross
// a frame of its own that holds an object with a destructor: each function
// of `orvane` does its work inside a guard that catches the program's
// exceptions, and only raises the Lua error once the guard has returned;
// Lua code called back from a run (a callback) always runs protected, so an
// error in it stops the run and never unwinds the run loop.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "machine/debug/debug_listener.h"
#include "scripting/lua_library.h"

namespace orvane {

class Driver;
class Machine;
class ScriptCallbacks;

// The face as the bytes of a PNG picture (devices/display/face_output.h's
// FacePng, which the front ends lend: the painter needs Qt's picture
// classes, which the scripts' library does without).
using FacePicture = std::string (*)(Machine& machine);

// Where a script's words go.
class ScriptOutput {
 public:
  virtual ~ScriptOutput() = default;
  // A line that print wrote, without its line feed.
  virtual void Print(const std::string& line) = 0;
  // What the script itself cannot be told: a callback failed during a run
  // the script did not make (one started from the windows). Its callbacks
  // are gone by then.
  virtual void Error(const std::string& message) = 0;
};

struct ScriptResult {
  enum Kind {
    kDone,     // the script or statement ended
    kExited,   // it called os.exit: `status`
    kFailed,   // an error: `message` is "FILE:LINE: message"
    kStopped,  // stopped from outside, or after too many instructions: `message`
  };
  Kind kind = kDone;
  int status = 0;
  std::string message;
};

// How many Lua instructions a script may run without a call that runs the
// watch (from its start, a callback's start, or the end of such a call)
// before it is stopped: a loop that never returns cannot hang the program.
inline constexpr int64_t kScriptInstructionBound = 100'000'000;

// Where a callback is running. Between ticks (on_write, on_watch, on_event)
// a run is in the middle of a pass: a callback may read, write memory and
// registers, press buttons and stop the run, but not change what the run
// loop looks at (breakpoints, watchpoints, callbacks, the wristapps), reset
// or load a state. Between passes (on_frame, at a refresh point) and after a
// run (on_breakpoint) it may do what a command may, except run the machine.
enum class CallbackPlace { kNone, kBetweenTicks, kBetweenPasses };

class ScriptEngine {
 public:
  ScriptEngine(Driver& driver, ScriptOutput& output);
  ~ScriptEngine();
  ScriptEngine(const ScriptEngine&) = delete;
  ScriptEngine& operator=(const ScriptEngine&) = delete;

  // Loads the Lua library and makes the state; false, with the reason, when
  // liblua5.4 cannot be loaded. Once open, it stays open.
  bool Open(std::string& error, const char* library = kLuaLibraryName);
  bool is_open() const { return state_ != nullptr; }

  // Runs a script file; `arg` holds the file at 0 and the arguments from 1,
  // which the chunk also gets as `...`. Its callbacks stay registered until
  // DropCallbacks, another run of a file, or the engine's end.
  ScriptResult RunFile(const std::string& file, const std::vector<std::string>& args);
  // One statement (or an expression, whose values are printed) in the same
  // state, as the Script window's line runs it.
  ScriptResult RunStatement(const std::string& text);

  // Ends the running script at its next call of `orvane` or within a few
  // thousand instructions, and stops the run it is in; nothing when idle.
  void RequestStop();
  // Lua code is running: a script, a statement, or a callback.
  bool busy() const { return depth_ > 0; }
  bool has_callbacks() const;
  void DropCallbacks();
  void SetInstructionBound(int64_t bound) { instruction_bound_ = bound; }
  // What lcd_png writes; without it lcd_png is an error.
  void SetFacePicture(FacePicture picture) { face_picture_ = picture; }
  FacePicture face_picture() const { return face_picture_; }

  // For the binding.
  Driver& driver() { return driver_; }
  const LuaLibrary& lua() const { return lua_; }
  lua_State* state() { return state_; }
  ScriptOutput& output() { return output_; }
  ScriptCallbacks& callbacks() { return *callbacks_; }
  static ScriptEngine& Of(lua_State* L);
  CallbackPlace place() const { return place_; }
  // Calls the function held at `ref` in the registry with the `nargs` values
  // on top of the stack, protected. What it did: kStop when it asked for
  // the stop (orvane.pause), failed or was stopped; kChanged when it
  // changed the machine.
  ListenerAnswer Call(int ref, int nargs, CallbackPlace place);
  // Told by the functions of `orvane` that change the machine, and by
  // pause, while a callback runs.
  void NoteChanged() { changed_ = true; }
  void NotePause() { pause_ = true; }
  // Around a call of `orvane` that runs the machine.
  void BeginMachineRun();
  void EndMachineRun();
  bool in_machine_run() const { return machine_runs_ > 0; }
  // The error of a callback that stopped the run, once; empty if none.
  std::string TakeCallbackError();
  bool callback_failed() const { return !callback_error_.empty(); }
  // A callback failed during a run the script did not make: say so and
  // drop the callbacks.
  void ReportCallbackError();
  bool exit_requested() const { return exit_requested_; }
  bool stop_requested() const { return stop_requested_; }
  void RequestExit(int status);
  // The values raised to end the script: os.exit, or a stop from outside.
  void* exit_token() { return &exit_requested_; }
  void* stop_token() { return &stop_requested_; }
  void ResetInstructionCount() { instructions_ = 0; }

 private:
  static void CountHook(lua_State* L, lua_Debug* debug);
  static int Print(lua_State* L);
  static int Exit(lua_State* L);
  // The stop of a script past its instruction bound, with where it was.
  void StopForInstructions(lua_State* L);
  // Hands the string on top of the stack to the output.
  void PrintTop(lua_State* L);
  // Runs the function with its nargs arguments above it on the stack,
  // protected; the result of a script or statement.
  ScriptResult Protected(int nargs, int nresults);
  ScriptResult ResultOfError();

  Driver& driver_;
  ScriptOutput& output_;
  LuaLibrary lua_;
  lua_State* state_ = nullptr;
  std::unique_ptr<ScriptCallbacks> callbacks_;
  int depth_ = 0;
  CallbackPlace place_ = CallbackPlace::kNone;
  int machine_runs_ = 0;
  bool changed_ = false;
  bool pause_ = false;
  bool exit_requested_ = false;
  int exit_status_ = 0;
  bool stop_requested_ = false;
  std::string stop_reason_;
  std::string callback_error_;
  int64_t instructions_ = 0;
  int64_t instruction_bound_ = kScriptInstructionBound;
  FacePicture face_picture_ = nullptr;
};

}  // namespace orvane
