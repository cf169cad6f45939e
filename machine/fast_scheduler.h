// The fast path of the run loop: whole instructions at their completing clock,
// the devices brought along to each tick at which something can happen, and a
// halted CPU carried straight to the next tick that could wake it.
//
// Two run paths, one result. Machine::SchedulerTick is the reference: every
// tick hands each clock kind to every device in a fixed order. A stretch run
// here ends in exactly the state block, buzzer events and access flags that
// the same number of SchedulerTick calls (and the run loop's looks between
// them) give, on the same tick, with the same emulated time to the bit. It gets
// there by doing, at each tick, only the parts that can change something:
//
// - Every tick has three parts: the devices' part before the CPU (at low speed
//   the OSC1 devices), the CPU's clock, and the part after it (the EEPROM on
//   the CPU clock, at high speed the divide-by-61 counter with the OSC1
//   devices on its crossings, then the time). Between two ticks at which the
//   CPU acts (an instruction's first clock, which decodes or accepts an
//   interrupt, and its last, which runs it) the CPU only counts, so the device
//   parts of those ticks are done in one call per device: the clock timer, the
//   stopwatch and the buzzer advance by their OSC1 ticks, the EEPROM engine is
//   ticked only while its lines have moved since it last looked
//   (SerialEeprom::Settled), the emulated time is summed with AddTicks.
// - A halted CPU counts nothing and wakes only when a pending word changes,
//   which between two looks of the run loop only the timers do: they tell the
//   OSC1 tick at which they next recompute a request, and the stretch goes
//   there in one step and looks again.
// - A stretch ends on a tick the run loop must see: its tick budget, the tick
//   before which the time limit is reached, the pass end at which a refresh
//   is due, the stop address, or one tick after a stop check said stop.
//   Speed switches are seen after the tick of the instruction that wrote
//   0xFF02, where the tick length changes and those ticks are worked out again.
//
// What this asks of the rest of the program (and of every aid added later):
//
// - Stop checks (breakpoints, the wristapp monitor, any later check) are asked
//   at the start of a stretch and after every tick on which the CPU completes
//   an instruction or an interrupt entry, in the order the run loop asks them:
//   stop address, checks, history. Those are the only ticks that change the
//   registers, RAM and LCD RAM, so a check that reads only those (and its own
//   state) answers on the same ticks as if asked before every tick, provided
//   that asking it again after a "no", with nothing it reads changed, again
//   answers "no" and changes nothing. A check that reads SFRs, the EEPROM or
//   the time, which the devices change on other ticks, says so while it does
//   (StretchWatcher::ChecksNeedEveryTick), and is then asked before every
//   tick: the stretch ends at that look and the run loop goes on tick by
//   tick. The breakpoints, when they are the only check and nothing logs,
//   are not asked after an instruction that leaves them settled
//   (BreakpointList::Settled), where they would answer "no" and change
//   nothing.
// - Memory accesses: the CPU's data reads and writes go through the Bus at the
//   completing tick on both paths; anything that watches them in the Bus sees
//   the same accesses in the same order. Instruction fetches from ROM come
//   from the CPU's decode cache, which sets the same fetch flags without
//   calling ReadByte, and trusts what it decoded until the Bus's code
//   generation moves: every writer of the ROM image goes through
//   Bus::WritableRom, and whatever comes to watch fetches tells the Bus
//   (Bus::NoteFetchWatchChanged). An instruction whose fetch a watchpoint
//   watches is decoded through the Bus as the reference decodes it, and the
//   stretch ends after that first tick when the fetch raised the debugger's
//   flag.
// - ROM code runs in blocks (cpu/decode_cache.h): the lane tests the
//   horizon and the pending interrupts once per block, and leaves a block
//   in the middle wherever the reference would look at something between two
//   of its instructions: after an SFR write, at a stop check that asks, at
//   the debugger's flag; a block with a stop address in it runs an
//   instruction at a time.
// - Memory watchers (watchpoints, last writers) belong in Bus::ReadByte and
//   Bus::WriteByte (and the word forms), which both paths call.
// - Per-instruction observers (the trace, the call stack) hear of every
//   instruction through the CPU's observer hooks (Cpu::BeforeRoutineHook and
//   AfterRoutineHook), which Cpu::Complete and FastComplete call around the
//   routine. The stretches' lane is made in forms: while the trace records
//   it calls the before hook with the sequencer fields written; while the
//   debugger can ask for a stop it looks at the stop flag after each
//   instruction; otherwise it only writes the instruction address the bus
//   charges writes to. All tell the call stack directly of the operations
//   their cache entries' marks name (DecodedInstruction::after, what the
//   CPU's observer asked for), from the lane's own values, when the
//   instruction's routine says there may be something to tell.
//   The debugger's stop flag (a watchpoint's access, the end of a Step Out)
//   can only rise on a tick that completes an instruction, while fetches are
//   observed on one that decodes, and while the EEPROM engine's lines have
//   moved since it last looked (a line driven from outside, a state file's
//   engine) on any tick, on which it may store or load a byte: a stretch
//   with attend_debug looks at it after such ticks and ends right after the
//   tick that raised it (machine/debug/debug_hooks.h).
#pragma once

#include <cstdint>

namespace orvane {

class BreakpointList;
class Machine;

// What the run loop looks at before each tick, for the stretches to ask after
// the ticks that can change it.
class StretchWatcher {
 public:
  virtual ~StretchWatcher() = default;
  // The stop checks, in the run loop's order; true: stop one tick later.
  virtual bool AskStopChecks() = 0;
  // The step-back history's look (a snapshot when PC moved).
  virtual void LogIfPcChanged() = 0;
  // True while a check's answer may change on a tick that completes no
  // instruction: the run loop must then ask before every tick itself.
  virtual bool ChecksNeedEveryTick() = 0;
};

struct StretchGoal {
  int64_t max_ticks = 1;      // at least 1
  double time_limit = 0;      // the stretch ends before a tick that starts at or past it
  int pass_position = 0;      // ticks of the run loop's current pass already run (0-127)
  double last_refresh = 0;    // a pass end where time - last_refresh > kRefreshIntervalMs ends it
  bool end_at_pass_end = false;  // end at the next pass end whatever the time
  int stop_address = -1;
  bool until = true;          // run while PC differs from stop_address (false: while it equals it)
  bool ask_checks = false;    // ask the watcher's stop checks
  // When the breakpoints are the only check asked and nothing logs: after an
  // instruction that leaves them settled, asking would change nothing, and
  // the lane goes on without asking.
  const BreakpointList* only_breakpoints = nullptr;
  bool log = false;           // let the watcher log
  // Look at the debugger's stop flag after every tick that can raise it
  // (DebugAids::MayRequestStop, machine/debug/debug_hooks.h).
  bool attend_debug = false;
};

struct StretchResult {
  int64_t ticks = 0;          // ticks run
  uint32_t high_speed_ticks = 0;
  uint32_t low_speed_ticks = 0;
  bool stopped_by_check = false;  // a stop check said stop; the tick after it has run
  bool stopped_by_debug = false;  // a watchpoint or a Step Out: the stretch ended after its tick
};

class FastScheduler {
 public:
  explicit FastScheduler(Machine& machine) : machine_(machine) {}

  // Runs ticks toward the goal from a tick boundary and returns on one. The
  // run loop has made its looks before the first tick. The result is kept up
  // to date as the ticks run, so an error leaving from inside still counts
  // the ticks that ran, and the emulated time is summed up to that tick.
  void Run(const StretchGoal& goal, StretchWatcher& watcher, StretchResult& result);

 private:
  Machine& machine_;
};

}  // namespace orvane
