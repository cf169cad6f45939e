// The global table `orvane` of a script (docs/scripting.md has each function
// with an example):
//
//   machine    read8 read16 write8 write16 eeprom_read eeprom_write regs
//              set_reg time_ms reset save_state load_state
//   running    run_ms step step_over step_out run_until pause
//   input      press release tap
//   the face   lcd_text lcd_png dot digits
//   debugger   add_breakpoint watch trace call_stack who_wrote disassemble
//              labels (a table: labels.name is an address, labels[address]
//              a name)
//   wristapps  add_wristapp periodic_task load_wristapps current_wristapp
//   callbacks  on_breakpoint on_watch on_write on_frame on_event
#pragma once

struct lua_State;

namespace orvane {

class ScriptEngine;

// Makes `orvane` in the engine's state L; called once, protected, while the
// state is set up.
void RegisterScriptApi(ScriptEngine& engine, lua_State* L);

}  // namespace orvane
