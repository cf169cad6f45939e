// The input, the face, the wristapps and the callbacks through scripts on the
// demo firmware, and what a script is told when it does something wrong.
#include <gtest/gtest.h>

#include <string>

#include "tests/scripting/script_rig.h"

namespace orvane::testing {
namespace {

// Run with the examples' folder as the script's first argument.
std::string Printed(ScriptRig& rig, const std::string& script) {
  // A failed script does not end the helper: what it printed up to then is still returned, so the
  // caller's comparison shows how far it got.
  const ScriptResult result = rig.Run(script, {ORVANE_EXAMPLES_DIR});
  EXPECT_EQ(result.kind, ScriptResult::kDone) << result.message;
  return rig.TakePrinted();
}

// The bit 0x10 of FF54 is 0 while MODE is held, and the button's name is taken in either case. A
// tap of 50 ms returns with the button still down: it is down after 40 ms and up after 60 ms. The
// next 300 ms give the firmware time to show mode 1. In the last line, \137 is a decimal escape in
// Lua, the byte 0x89 that starts a PNG file.
TEST(ScriptCallbacksTest, ButtonsAndTheFace) {
  ScriptRig rig("");
  EXPECT_EQ(Printed(rig, R"(
    local function mode_down() return orvane.read8(0xFF54) & 0x10 == 0 end
    orvane.run_ms(300)
    orvane.press('mode'); print(mode_down()); orvane.release('MODE'); print(mode_down())
    orvane.tap('MODE', 50); print(mode_down())
    orvane.run_ms(40); print(mode_down())
    orvane.run_ms(20); print(mode_down())
    orvane.run_ms(300)
    print(orvane.current_wristapp().mode, orvane.dot(4, 2), orvane.dot(0, 0))
    print(orvane.lcd_text():match('indicators: (%a+)'), orvane.digits())
    orvane.lcd_png('face.png')
    print(io.open('face.png', 'rb'):read(4) == '\137PNG')
  )"),
            "true\nfalse\ntrue\ntrue\nfalse\n1\ttrue\tfalse\nstopwatch\t000000\ntrue\n");
}

// The two taps, each with 400 ms to take effect, lead from mode 0 to mode 2, where the added
// wristapp's grid is read. The error from pcall carries no script position, and the examples'
// folder is spliced into the expected text by joining string literals.
TEST(ScriptCallbacksTest, Wristapps) {
  ScriptRig rig("");
  EXPECT_EQ(Printed(rig, R"(
    local dir = arg[1] .. '/'
    orvane.add_wristapp(dir .. 'hello.app')
    orvane.periodic_task(dir .. 'minute_beep.tsk')
    orvane.load_wristapps()
    orvane.run_ms(5000)
    for _ = 1, 2 do orvane.tap('MODE'); orvane.run_ms(400) end
    local grid = orvane.current_wristapp()
    print(grid.mode, #grid, grid[1].description, grid[1].value)
    print(pcall(orvane.add_wristapp, dir .. 'none.app'))
  )"),
            "2\t18\tCORECurrentMode\t2\nfalse\tCould not read " ORVANE_EXAMPLES_DIR
            "/none.app: no such file\n");
}

// The write handler sees mode 0 as the firmware starts and mode 1 after the tap, before the event
// is noted. 600 ms give about 15 frames, with one either way allowed. Once the handlers are set to
// nil, the next tap takes the mode back to 0 and nothing is noted. A watchpoint or breakpoint with
// a callback still ends the run, so each hit shows up both as the result of run_ms and in seen;
// 1483 is 05CB in decimal.
TEST(ScriptCallbacksTest, EachCallbackAfterWhatCausedIt) {
  ScriptRig rig("");
  EXPECT_EQ(Printed(rig, R"(
    local seen = {}
    local function note(text) seen[#seen + 1] = text end
    orvane.on_event(0x86, function(e)
      note(string.format('event %02X at %04X', e, orvane.regs().pc)) end)
    orvane.on_write(0xF100, function(a, v, pc)
      note(string.format('mode %d by %04X', v, pc)) end)
    local frames = 0
    orvane.on_frame(function(t) frames = frames + 1 end)
    orvane.run_ms(300)
    orvane.tap('MODE')
    orvane.run_ms(300)
    print(table.concat(seen, ', '))
    print(frames >= 14, frames <= 16)
    orvane.on_frame(nil); orvane.on_event(0x86, nil); orvane.on_write(0xF100, nil)
    seen = {}; frames = 0
    orvane.tap('MODE'); orvane.run_ms(300)
    print(#seen, frames, orvane.current_wristapp().mode)

    orvane.watch('w:F015=01')
    orvane.on_watch(function(hit) note(hit.text .. ' ' .. tostring(hit.eeprom)) end)
    print(orvane.run_ms(2000))
    orvane.add_breakpoint('refresh:PC=' .. string.format('%X', orvane.labels.time_refresh))
    orvane.on_breakpoint('refresh', function(name, pc) note(name .. ' ' .. pc) end)
    print(orvane.run_ms(2000))
    print(table.concat(seen, ', '))
  )"),
            "mode 0 by 01FE, mode 1 by 01FE, event 86 at 0616\ntrue\ttrue\n0\t0\t0\n"
            "watchpoint\twatch w F015=01 at PC=05AB\nbreakpoint\tbreak refresh at PC=05CB\n"
            "watch w F015=01 at PC=05AB false, refresh 1483\n");
}

// No callback here may run the machine, and on_write is held to more: it may neither add a
// breakpoint nor reset. An error that the script raises itself in a callback also comes out of the
// run.
TEST(ScriptCallbacksTest, WhatACallbackMayNotDo) {
  struct Case {
    const char* script;
    // The script line named in the message; in the last case the error is raised on the second
    // line, inside the callback.
    int line;
    const char* message;
  } cases[] = {
      {"orvane.on_frame(function() orvane.run_ms(1) end)\norvane.run_ms(100)", 1,
       "orvane.run_ms cannot run the machine from a callback"},
      {"orvane.on_write(0xF015, function() orvane.add_breakpoint('x:A=1') end)\n"
       "orvane.run_ms(2000)",
       1,
       "orvane.add_breakpoint cannot be called from on_write, on_watch or on_event (call it "
       "from on_frame, or after the run)"},
      {"orvane.on_write(0xF015, function() orvane.reset() end)\norvane.run_ms(2000)", 1,
       "orvane.reset cannot be called from on_write, on_watch or on_event (call it from "
       "on_frame, or after the run)"},
      {"orvane.on_frame(function(t)\n  if t > 100 then error('too late') end\nend)\n"
       "orvane.run_ms(1000)",
       2, "too late"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    ScriptRig rig("");
    const ScriptResult result = rig.Run(c.script);
    EXPECT_EQ(result.kind, ScriptResult::kFailed);
    EXPECT_EQ(result.message, ScriptError(rig, c.line, c.message));
    // The run stopped with the error, between two ticks, and took the
    // callbacks with it.
    EXPECT_FALSE(rig.engine->has_callbacks());
    // This tells most for the two scripts that ask for 2000 ms: had the error not cut the run
    // short, the time would be past 1100.
    EXPECT_LT(rig.emulator->machine().state().time_ms, 1100);
  }
}

// The byte goes 1, then 2 set back to 0, then 1, 2 set back to 0, and 1 again, so after 5.5 s it
// holds 01. That last write was the firmware's, at 05AB (1451 in decimal), and not the script's.
// In the second part the next count comes within a second, which is why less than 1001 ms pass.
// Lua keeps only the first value of run_ms there, as the call is not last in the argument list.
TEST(ScriptCallbacksTest, CallbacksMayChangeTheMachineAndStopTheRun) {
  ScriptRig rig("");
  EXPECT_EQ(Printed(rig, R"(
    -- The seconds of the time of day, set back each time the watch counts one.
    orvane.on_write(0xF015, function(a, v) if v == 0x02 then orvane.write8(a, 0) end end)
    orvane.run_ms(5500)
    print(string.format('%02X', orvane.read8(0xF015)), orvane.who_wrote(0xF015))
    -- A stop between ticks: after the tick that wrote.
    orvane.on_write(0xF015, function() orvane.pause() end)
    local before = orvane.time_ms()
    print(orvane.run_ms(5000), orvane.time_ms() - before < 1001)
  )"),
            "01\t1451\twritten by 05AB\npaused\ttrue\n");
}

// os.exit ends the script from wherever it is called: from a callback in the middle of a run, and
// through pcall, where the endless loop after it must not start. Its status is 1 for false and 0
// without an argument. Failed and stopped scripts leave the status at 0 and explain themselves in
// the message.
TEST(ScriptCallbacksTest, TheScriptsEndings) {
  struct Case {
    const char* script;
    ScriptResult::Kind kind;
    int status;
    std::string message;  // with "FILE:" in front unless it starts with ':'
  } cases[] = {
      {"os.exit(3)", ScriptResult::kExited, 3, ""},
      {"os.exit(false)", ScriptResult::kExited, 1, ""},
      {"os.exit()", ScriptResult::kExited, 0, ""},
      {"orvane.on_frame(function() os.exit(4) end)\norvane.run_ms(1000)\nprint('not here')",
       ScriptResult::kExited, 4, ""},
      {"pcall(os.exit, 5)\nwhile true do end", ScriptResult::kExited, 5, ""},
      {"local x = nil\nx.y = 1", ScriptResult::kFailed, 0,
       "2: attempt to index a nil value (local 'x')"},
      {"orvane.write8(0x100, 1)", ScriptResult::kFailed, 0,
       "1: write8: 0100 is in the ROM (0000-BFFF), which is read-only"},
      {"orvane.press('PLAY')", ScriptResult::kFailed, 0,
       "1: bad argument #1 to 'press' (a button expected (MODE CW L HOME SET CCW STOP START), "
       "got 'PLAY')"},
      {"orvane.read16('F000')", ScriptResult::kFailed, 0,
       "1: bad argument #1 to 'read16' (number expected, got string)"},
      {"orvane.add_breakpoint('x:Q=1')", ScriptResult::kFailed, 0,
       "1: add_breakpoint: the condition 'Q=1': unknown register 'Q' (A B L H XP YP low(IX) "
       "high(IX) low(IY) high(IY) low(PC) high(PC) low(SP) high(SP) BR NB CB EP SC CC BA HL IP "
       "IX IY PC SP)"},
      {"orvane.watch('r:F000..EFFF')", ScriptResult::kFailed, 0,
       "1: watch: the addresses: the start F000 is past the end EFFF"},
      {"local n = 0\nwhile true do n = n + 1 end", ScriptResult::kStopped, 0,
       "2: stopped after 1000000 Lua instructions without a call that runs the watch"},
      {"x = = 1", ScriptResult::kFailed, 0, "1: unexpected symbol near '='"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    ScriptRig rig("");
    // Low enough for the endless loop to end quickly. The number is part of that case's expected
    // message, so the two change together.
    rig.engine->SetInstructionBound(1'000'000);
    const ScriptResult result = rig.Run(c.script);
    EXPECT_EQ(result.kind, c.kind) << result.message;
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.message, c.message.empty() ? "" : rig.dir.File("t.lua") + ":" + c.message);
    // Also shows that the print after the run was not reached when the callback called os.exit.
    EXPECT_TRUE(rig.output.lines.empty());
  }
}

// Lua's loader of precompiled chunks trusts them: a script is taken as
// source only.
TEST(ScriptCallbacksTest, APrecompiledChunkIsRefused) {
  // The length 10 is given because the header holds a zero byte, at which a plain C string would
  // end. The first four bytes are the mark by which Lua knows a binary chunk. The refusal comes
  // before any line is read, so the message has no file and line in front.
  ScriptRig rig("");
  const ScriptResult result = rig.Run(std::string("\x1bLuaT\0\x19\x93\r\n", 10) + "junk");
  EXPECT_EQ(result.kind, ScriptResult::kFailed);
  EXPECT_EQ(result.message, "attempt to load a binary chunk (mode is 't')");
}

// The global x lives on from one statement to the next. The second text is a list of expressions
// and no Lua statement, so its values are printed, 42 and b with a tab between; the assignment
// prints nothing.
TEST(ScriptCallbacksTest, StatementsPrintTheirValues) {
  ScriptRig rig("");
  EXPECT_EQ(rig.engine->RunStatement("x = 40").kind, ScriptResult::kDone);
  EXPECT_EQ(rig.engine->RunStatement("x + 2, 'b'").kind, ScriptResult::kDone);
  EXPECT_EQ(rig.TakePrinted(), "42\tb\n");
  const ScriptResult bad = rig.engine->RunStatement("x(");
  EXPECT_EQ(bad.kind, ScriptResult::kFailed);
  EXPECT_EQ(bad.message, "statement:1: unexpected symbol near <eof>");
}

// A second engine on the same driver, since the rig's own is already open. The library's name is
// checked at the start of the error, the package to install anywhere in it.
TEST(ScriptCallbacksTest, WithoutLuaTheScriptCannotStart) {
  ScriptRig rig("");
  RecordingOutput output;
  ScriptEngine engine(*rig.driver, output);
  std::string error;
  EXPECT_FALSE(engine.Open(error, "liblua-not-on-this-host.so.0"));
  EXPECT_EQ(error.rfind("Could not load liblua-not-on-this-host.so.0: ", 0), 0u) << error;
  EXPECT_NE(error.find("liblua5.4-0"), std::string::npos) << error;
}

}  // namespace
}  // namespace orvane::testing
