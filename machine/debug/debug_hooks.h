// Where the debugger's aids (watchpoints, trace, call stack, last writers)
// hook into the emulation. There are four points, and only four; every path
// that runs the machine, the clock-by-clock loop and any faster one, passes
// through them at the same ticks and in the same order, so that each aid
// behaves the same whichever path ran. Unused, each costs one flag test or
// one table look-up.
//
// 1. The bus's access point, Bus::ReadByte and Bus::WriteByte (core/bus.h).
//    Every access ORs its kind into the address's byte of the bus's
//    AccessWatch (core/access_watch.h: the access flags) and tests the kinds
//    watched there. A watched access is noted (address, byte, kind,
//    AccessPc) and raises DebugStop's attention flag; nothing is called. A
//    write of kind 4 (the CPU's) also notes the instruction-address field as
//    the byte's last writer. A path that reaches memory another way must do
//    the same at the same clock: the fast path's decode cache only ORs fetch
//    flags (Bus::MarkFetched), so WatchpointList tells the bus whenever the
//    fetches watched change (Bus::NoteFetchWatchChanged), the cache decodes
//    afresh, and every instruction whose bytes a watchpoint watches is then
//    decoded through ReadByte. Kind 0 (windows, disassembly, this debugger)
//    is never watched and notes no writer.
//
// 2. The EEPROM engine's array accesses, SerialEeprom::CommitWrite (each
//    byte stored: last writer noted, write watch tested) and LoadReadByte
//    (each byte loaded to be sent: read watch tested), through the engine's
//    own AccessWatch. The engine runs on CPU clocks; a path that lets it
//    catch up in bulk must still run it clock by clock across a line change,
//    which is where these happen.
//
// 3. Instruction completion, Cpu::Complete (cpu/cpu.h), the last clock of
//    every instruction and interrupt entry, through the CPU's hooks
//    Cpu::BeforeRoutineHook and AfterRoutineHook around the routine; the
//    fast path calls the same hooks in Cpu::FastComplete. Its lane of whole
//    cached instructions (machine/fast_scheduler.cpp) writes the
//    instruction-address field before each routine, since the bus charges
//    writes by it (and, while the trace or a stop can be asked for, an
//    operation field that tells AccessPc no entry is in flight, and while
//    the trace records it calls the before hook); after a routine that says
//    to look it tells the call stack directly (CallStack::AfterLaneCall and
//    AfterSpMoved) of the operations the cache entry's marks name, the ones
//    the CPU would tell its observer of. DebugAids is the observer:
//    while the trace is active, BeforeRoutine records the instruction with
//    the registers before it; after the routine, AfterRoutine hears of the
//    call stack's operations (calls, INT, entries) and of any instruction
//    that moves SP above the newest frame, which is how frames end and Step
//    Out ends. An interrupt joins the trace and the call stack when its
//    entry (operation TRAP) completes, since that is when it pushes its
//    frame; it then also charges the three bytes it pushed to the address
//    it interrupted.
//
// 4. The run loop's stop decision (machine/run_control.cpp). After every
//    tick the loop tests DebugStop::attention(), which only an enabled
//    watchpoint, a write listened to or a waiting Step Out can raise
//    (DebugAids::MayRequestStop);
//    when it is raised it asks DebugAids::Attend,
//    which matches the noted accesses against the watchpoints (value ranges
//    included) and answers whether a watchpoint took one or a Step Out
//    ended: the run then stops after that tick, as for a breakpoint that
//    fired before it. The debugger's listener (debug_listener.h) is told
//    there, after the watchpoints, of the writes it listens to and of a
//    hit; when it changed the machine a faster path ends its stretch right
//    there (DebugAids::listener_changed), so that the run loop looks at the
//    machine afresh before the next tick, as the clock-by-clock loop does.
//    The flag can rise only on a tick that completes an instruction (data
//    accesses, the EEPROM engine's commits and loads, which follow the
//    CPU's line changes in the same tick, the call stack),
//    while a fetch watchpoint makes the bus observe fetches on one that
//    decodes, and on any tick while the EEPROM engine has not yet seen its
//    lines where they are (moved from outside, or left so by a state file):
//    the fast path's stretches (StretchGoal::attend_debug) look at it after
//    those ticks and end right after the one that raised it. While
//    MayRequestStop() is false nothing can raise it. A run and a Clock Step
//    begin with DebugAids::BeginRun, which lowers it and forgets old notes.
#pragma once

#include <cstdint>

namespace orvane {

// kListener: a listener of the debugger (debug_listener.h) asked for it.
enum class StopCause : uint8_t { kNone, kWatchpoint, kStepOut, kListener };

// The request to stop the run after the tick in progress, and its cause,
// which stays until the next run begins so the status bar can name it.
class DebugStop {
 public:
  // Raised during a tick by a watched access or the end of a Step Out: the
  // loop then asks DebugAids::Attend whether to stop.
  bool attention() const { return attention_; }
  bool* attention_flag() { return &attention_; }
  void Attended() { attention_ = false; }

  bool requested() const { return requested_; }
  StopCause cause() const { return cause_; }
  // Only the first request of a run counts: it is the one that stopped it.
  void Request(StopCause cause) {
    attention_ = true;
    if (requested_) return;
    requested_ = true;
    cause_ = cause;
  }
  void Clear() {
    attention_ = false;
    requested_ = false;
    cause_ = StopCause::kNone;
  }

 private:
  bool attention_ = false;
  bool requested_ = false;
  StopCause cause_ = StopCause::kNone;
};

}  // namespace orvane
