// Running, the debugger's aids and the callbacks for a script. The runs are
// the driver's, bounded as orvane-cli's options are; the aids are the ones
// the windows and orvane-cli set, with their texts.
#include "cpu/disassembler.h"
#include "emulator/driver.h"
#include "emulator/emulator.h"
#include "machine/debug/breakpoint_text.h"
#include "machine/debug/debug_specs.h"
#include "machine/debug/debug_text.h"
#include "scripting/script_api_support.h"
#include "scripting/script_callbacks.h"

namespace orvane {

namespace {

// run_ms(ms): a run of a length the script names, bounded only by a
// --limit-ms given.
int RunMs(ApiCall& call) {
  const double ms = call.Number(1);
  if (ms < 0) call.Bad(1, "a length of 0 ms or more expected");
  Driver& driver = call.engine().driver();
  driver.BeginBound(/*length_named=*/true);
  const double target = call.machine().state().time_ms + ms;
  return PushRunOutcome(
      call, driver.RunBounded(RunMode::kUntil, kNoStopAddress, target, Driver::kNoTicks));
}

// step([n]): n Single Steps (1 by default), ending early at a stop.
int Step(ApiCall& call) {
  const int64_t n = call.IntegerOr(1, 1, 0, int64_t{1} << 40);
  Driver& driver = call.engine().driver();
  driver.BeginBound(/*length_named=*/false);
  RunOutcome outcome;
  for (int64_t i = 0; i < n; ++i) {
    outcome = driver.RunBounded(RunMode::kWhile, call.machine().state().cpu.regs.pc,
                                Driver::kNoTarget, Driver::kNoTicks);
    if (!outcome.error.empty() || outcome.stopped_by_check() || outcome.limit || outcome.paused) {
      break;
    }
  }
  return PushRunOutcome(call, outcome);
}

int StepOver(ApiCall& call) {
  Driver& driver = call.engine().driver();
  driver.BeginBound(/*length_named=*/false);
  return PushRunOutcome(call, driver.StepOver());
}

// step_out(): "no_frame", running nothing, outside a call or an interrupt.
int StepOut(ApiCall& call) {
  Driver& driver = call.engine().driver();
  driver.BeginBound(/*length_named=*/false);
  RunOutcome outcome;
  if (!driver.StepOut(outcome)) {
    call.Push(std::string("no_frame"));
    call.Push(std::string(kNoFrameToStepOut));
    return 2;
  }
  return PushRunOutcome(call, outcome);
}

int RunUntil(ApiCall& call) {
  const auto pc = static_cast<int>(call.Integer(1, 0, 0xFFFF, true));
  Driver& driver = call.engine().driver();
  driver.BeginBound(/*length_named=*/false);
  return PushRunOutcome(
      call, driver.RunBounded(RunMode::kUntil, pc, Driver::kNoTarget, Driver::kNoTicks));
}

// pause(): from a callback, the run stops after it; elsewhere, as the Pause
// command (a run of the windows in progress stops).
int Pause(ApiCall& call) {
  if (call.engine().place() != CallbackPlace::kNone) {
    call.engine().NotePause();
  } else {
    call.emulator().run().Pause();
  }
  return 0;
}

// A condition of add_breakpoint: the COND text of --break, or a table
// {reg = "PC", mask = 0xFFFF, low = 0x376, high = 0x376, enabled = true}.
BreakCondition Condition(ApiCall& call, int index, const std::string& where) {
  BreakCondition c;
  if (call.Type(index) == LUA_TSTRING) {
    const std::string error = ParseBreakCondition(call.String(index), c);
    if (!error.empty()) throw ScriptError(std::string(call.name()) + ": " + error);
    return c;
  }
  if (call.Type(index) != LUA_TTABLE) {
    throw ScriptError(std::string(call.name()) + ": " + where +
                      " is not a condition (\"REG=LO..HI\" or {reg = ..., low = ..., high = ...})");
  }
  const std::string reg = call.StringField(index, "reg");
  if (!FindConditionRegister(reg, c.size, c.register_index)) {
    throw ScriptError(std::string(call.name()) + ": unknown register '" + reg + "' (" +
                      ConditionRegisterNames() + ")");
  }
  const int64_t top = c.size == kWordRegister ? 0xFFFF : 0xFF;
  c.mask = static_cast<uint32_t>(
      call.HasField(index, "mask") ? call.IntegerField(index, "mask", 0, top) : top);
  c.low = static_cast<uint32_t>(call.IntegerField(index, "low", 0, top));
  c.high = static_cast<uint32_t>(
      call.HasField(index, "high") ? call.IntegerField(index, "high", 0, top) : c.low);
  c.enabled = !call.HasField(index, "enabled") || call.BooleanField(index, "enabled");
  return c;
}

// add_breakpoint("NAME:COND,...") as --break, or {name = ..., COND, ...}.
int AddBreakpoint(ApiCall& call) {
  BreakSpec spec;
  if (call.Type(1) == LUA_TSTRING) {
    const std::string error = ParseBreakSpec(call.String(1), spec);
    if (!error.empty()) throw ScriptError("add_breakpoint: " + error);
  } else {
    if (call.Type(1) != LUA_TTABLE) call.Bad(1, "a spec or a table expected");
    spec.name = call.StringField(1, "name");
    const int64_t n = call.Length(1);
    if (n == 0)
      throw ScriptError("add_breakpoint: the breakpoint '" + spec.name + "' has no condition");
    if (n > kMaxConditions) {
      throw ScriptError("add_breakpoint: the breakpoint '" + spec.name +
                        "' has more than 8 conditions");
    }
    lua_State* L = call.state();
    for (int64_t i = 1; i <= n; ++i) {
      call.lua().rawgeti(L, 1, i);
      const int top = call.lua().gettop(L);
      BreakCondition c;
      try {
        c = Condition(call, top, "condition " + std::to_string(i));
      } catch (...) {
        call.lua().pop(L, 1);
        throw;
      }
      call.lua().pop(L, 1);
      spec.conditions.push_back(c);
    }
  }
  BreakpointList& list = call.emulator().run().breakpoints();
  if (!list.Add(spec.name)) throw ScriptError("add_breakpoint: " + BreakpointListFullText());
  for (const BreakCondition& c : spec.conditions) list.AddCondition(list.size() - 1, c);
  return 0;
}

// watch("w:F040..F04F=10..1F") as --watch, watch{"w:7F00", eeprom = true}
// as --watch-eeprom, or watch{access = "w", from = ..., to = ..., low = ...,
// high = ..., eeprom = false}.
int Watch(ApiCall& call) {
  Watchpoint w;
  lua_State* L = call.state();
  if (call.Type(1) == LUA_TSTRING) {
    const std::string error = ParseWatchSpec(call.String(1), WatchSpace::kCpu, w);
    if (!error.empty()) throw ScriptError("watch: " + error);
  } else {
    if (call.Type(1) != LUA_TTABLE) call.Bad(1, "a spec or a table expected");
    const WatchSpace space =
        call.BooleanField(1, "eeprom") ? WatchSpace::kEeprom : WatchSpace::kCpu;
    call.lua().rawgeti(L, 1, 1);
    const bool has_spec = call.lua().type(L, -1) == LUA_TSTRING;
    std::string spec = has_spec ? call.lua().tostring(L, -1) : "";
    call.lua().pop(L, 1);
    if (has_spec) {
      const std::string error = ParseWatchSpec(spec, space, w);
      if (!error.empty()) throw ScriptError("watch: " + error);
    } else {
      w.space = space;
      w.kinds = 0;
      for (char c : call.StringField(1, "access")) {
        w.kinds |= c == 'r'   ? kAccessRead
                   : c == 'w' ? kAccessWrite
                   : c == 'x' ? kAccessFetch
                              : 0x80;
      }
      const int64_t last = WatchSpaceEnd(space);
      w.start = static_cast<int32_t>(call.IntegerField(1, "from", 0, last));
      w.end = static_cast<int32_t>(call.HasField(1, "to") ? call.IntegerField(1, "to", 0, last)
                                                          : w.start);
      if (call.HasField(1, "low") || call.HasField(1, "high")) {
        w.value_filter = true;
        w.low = static_cast<uint8_t>(call.IntegerField(1, "low", 0, 0xFF));
        w.high = static_cast<uint8_t>(
            call.HasField(1, "high") ? call.IntegerField(1, "high", 0, 0xFF) : w.low);
      }
    }
  }
  const std::string error = call.machine().debug().watchpoints().Add(w);
  if (!error.empty()) throw ScriptError("watch: " + error);
  return 0;
}

// trace(file): the trace into a file as --trace; trace() or trace(nil) ends it.
int Trace(ApiCall& call) {
  const std::string file = call.Has(1) ? call.String(1) : "";
  if (call.Has(1) && file.empty()) call.Bad(1, "a file name expected");
  const std::string error = call.engine().driver().StartTrace(file);
  if (!error.empty()) throw ScriptError(error);
  return 0;
}

const char* FrameKindName(FrameKind kind) {
  switch (kind) {
    case FrameKind::kCall:
      return "call";
    case FrameKind::kInt:
      return "int";
    case FrameKind::kInterrupt:
      return "interrupt";
  }
  return "";
}

// The call stack as the CPU window lists it, newest frame first.
int CallStackRows(ApiCall& call) {
  const CallStack& calls = call.machine().debug().call_stack();
  const Labels& labels = call.emulator().labels();
  call.NewTable(calls.depth(), 0);
  for (int i = calls.depth() - 1, row = 1; i >= 0; --i, ++row) {
    const CallFrame& f = calls.frame(i);
    call.NewTable(0, 7);
    call.Field("return_address", int64_t{f.return_address});
    call.Field("routine", int64_t{f.entry});
    call.Field("caller", int64_t{f.caller});
    call.Field("sp", int64_t{f.sp});
    call.Field("kind", std::string(FrameKindName(f.kind)));
    if (f.kind != FrameKind::kCall) call.Field("vector", int64_t{f.vector});
    call.Field("text", CallFrameText(f, labels));
    call.SetElement(row);
  }
  return 1;
}

// who_wrote(address[, "eeprom"]): the PC of the instruction that last wrote
// the byte (nil when none did, or it was typed over), and the text
// --who-wrote prints after the address.
int WhoWrote(ApiCall& call) {
  bool eeprom = false;
  if (call.Has(2)) {
    if (call.String(2) != "eeprom") call.Bad(2, "\"eeprom\" or nothing expected");
    eeprom = true;
  }
  const auto address = static_cast<int32_t>(call.Integer(1, 0, eeprom ? 0x7FFF : 0xFFFF, true));
  const DebugAids& debug = call.machine().debug();
  const int writer = eeprom ? debug.LastEepromWriter(address) : debug.LastWriter(address);
  if (writer >= 0) {
    call.Push(int64_t{writer});
  } else {
    call.PushNil();
  }
  call.Push(WrittenByText(writer, call.emulator().labels()));
  return 2;
}

// disassemble(address[, n]): n lines (1 by default) from the address, as the
// CPU window shows them, and the address after the last.
int Disassemble(ApiCall& call) {
  int address = static_cast<int>(call.Integer(1, 0, 0xFFFF, true));
  const int64_t n = call.IntegerOr(2, 1, 1, 4096);
  Machine& machine = call.machine();
  Disassembler disassembler(machine.bus(), machine.instruction_table(), call.emulator().labels());
  call.NewTable(static_cast<int>(n), 0);
  for (int64_t i = 1; i <= n && address <= 0xFFFF; ++i) {
    const DisassembledLine line = disassembler.DisassembleLine(address);
    call.Push(line.text);
    call.SetElement(i);
    address = line.next_address;
  }
  call.Push(int64_t{address});
  return 2;
}

// The callbacks. Each is called after the tick (or at the refresh point, or
// at the end of the run) that concerns it; giving nil removes it.
int OnBreakpoint(ApiCall& call) {
  const std::string name = call.String(1);
  call.engine().callbacks().SetBreakpoint(name, call.FunctionRef(2));
  return 0;
}

int OnWatch(ApiCall& call) {
  call.engine().callbacks().SetWatch(call.FunctionRef(1));
  return 0;
}

// on_write(address[, end], fn).
int OnWrite(ApiCall& call) {
  const auto start = static_cast<int32_t>(call.Integer(1, 0, 0xFFFF, true));
  const bool range = call.count() >= 3;
  const auto end = range ? static_cast<int32_t>(call.Integer(2, start, 0xFFFF, true)) : start;
  call.engine().callbacks().SetWrite(start, end, call.FunctionRef(range ? 3 : 2));
  return 0;
}

int OnFrame(ApiCall& call) {
  call.engine().callbacks().SetFrame(call.FunctionRef(1));
  return 0;
}

int OnEvent(ApiCall& call) {
  const auto event = static_cast<uint8_t>(call.Integer(1, 0, 0xFF, true));
  call.engine().callbacks().SetEvent(event, call.FunctionRef(2));
  return 0;
}

constexpr ApiFunction kDebugApi[] = {
    {"run_ms", RunMs, kApiRuns | kApiChanges},
    {"step", Step, kApiRuns | kApiChanges},
    {"step_over", StepOver, kApiRuns | kApiChanges},
    {"step_out", StepOut, kApiRuns | kApiChanges},
    {"run_until", RunUntil, kApiRuns | kApiChanges},
    {"pause", Pause, kApiLooks},
    {"add_breakpoint", AddBreakpoint, kApiStructural},
    {"watch", Watch, kApiStructural},
    {"trace", Trace, kApiStructural},
    {"call_stack", CallStackRows, kApiLooks},
    {"who_wrote", WhoWrote, kApiLooks},
    {"disassemble", Disassemble, kApiLooks},
    {"on_breakpoint", OnBreakpoint, kApiStructural},
    {"on_watch", OnWatch, kApiStructural},
    {"on_write", OnWrite, kApiStructural},
    {"on_frame", OnFrame, kApiStructural},
    {"on_event", OnEvent, kApiStructural},
};

}  // namespace

std::span<const ApiFunction> DebugApi() { return kDebugApi; }

}  // namespace orvane
