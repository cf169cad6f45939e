#include "machine/fast_scheduler.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/emulated_time.h"
#include "cpu/cpu_fast.h"
#include "machine/debug/breakpoints.h"
#include "machine/machine.h"
#include "machine/run_control.h"

namespace orvane {

namespace {

// Whether any word of the pending interrupts has a request, in two loads.
bool AnyPending(const CpuState& c) {
  static_assert(sizeof c.pending == 16);
  uint64_t words[2];
  std::memcpy(words, c.pending, sizeof words);
  return (words[0] | words[1]) != 0;
}

// One stretch: where it stands, the ticks whose time is not yet added, and the
// tick count at which it must end.
class Stretch {
 public:
  Stretch(Machine& machine, const StretchGoal& goal, StretchWatcher& watcher, StretchResult& result)
      : m_(machine),
        s_(machine.state()),
        goal_(goal),
        watcher_(watcher),
        result_(result),
        ticks_(result.ticks),
        summed_(result.ticks),
        segment_start_(result.ticks) {}

  void Run();

 private:
  // The part of the current tick after the CPU's clock: the EEPROM, at high
  // speed the divider with the OSC1 devices on a crossing, and the time. The
  // stretch is then between two ticks.
  void Post() {
    if (!eeprom_settled_) TickEeprom();
    if (high_) {
      if (s_.high_speed_divider >= kHighSpeedTicksPerOsc1 - 1) {
        s_.high_speed_divider = 0;
        if (osc1_running_) AdvanceOsc1(1, 0, 1);
      } else {
        ++s_.high_speed_divider;
      }
    }
    ++ticks_;
  }
  // The part of the next tick before the CPU's clock: at low speed the OSC1
  // devices.
  void Pre() {
    if (!high_ && osc1_running_) AdvanceOsc1(1, 0, 1);
  }
  // From the CPU's clock of this tick to that of `ticks` ticks later, the CPU
  // counting nothing that shows: the device parts of all ticks between. With
  // nothing running on OSC1 and the EEPROM still, only the divider moves.
  void Move(int64_t ticks) {
    const int32_t divider = s_.high_speed_divider;
    if (eeprom_settled_ && !osc1_running_ && ticks <= kHighSpeedTicksPerOsc1 && divider >= 0 &&
        divider < kHighSpeedTicksPerOsc1) {
      if (high_) {
        int32_t moved = divider + static_cast<int32_t>(ticks);
        s_.high_speed_divider = moved >= kHighSpeedTicksPerOsc1 ? moved - kHighSpeedTicksPerOsc1 : moved;
      }
      ticks_ += ticks;
      return;
    }
    MoveDevices(ticks);
  }
  void MoveDevices(int64_t ticks);
  void TickEeprom() {
    m_.bus().MarkDevicesWritten();
    m_.eeprom().Tick(kClockCpu);
    eeprom_settled_ = m_.eeprom().Settled();
  }
  // OSC1 devices, `count` ticks, the first starting `first` ticks after the
  // time last summed, the others `stride` ticks apart.
  void AdvanceOsc1(int64_t count, int64_t first, int64_t stride);
  bool Osc1Running() const {
    return (s_.sfr[0x40] & 0x01) != 0 || (s_.sfr[0x42] & 0x01) != 0 || m_.buzzer().Running();
  }
  void SumTime() {
    if (ticks_ == summed_) return;
    s_.time_ms = sum_.Add(ticks_ - summed_);
    summed_ = ticks_;
  }
  // The ticks since the speed was last read go to its counter, and the run
  // is counted up to here.
  void CountTicks() {
    const auto ran = static_cast<uint32_t>(ticks_ - segment_start_);
    if (high_) {
      result_.high_speed_ticks += ran;
    } else {
      result_.low_speed_ticks += ran;
    }
    segment_start_ = ticks_;
    result_.ticks = ticks_;
  }
  // Reads the speed for the ticks to come and works out where the stretch ends.
  void StartSpeed();
  // CPU clocks from this one on at which the CPU does nothing that shows.
  int64_t QuietClocks() const;
  // The looks the run loop makes before a tick; false when the stretch ends.
  bool Look() {
    if ((s_.cpu.regs.pc == goal_.stop_address) == goal_.until) return false;
    if (goal_.ask_checks || goal_.log) AskWatcher();
    return true;
  }
  void AskWatcher();
  // After a tick: true when the debugger's stop flag rose in it and a
  // watchpoint, a Step Out or the debugger's listener asks for the stop; the
  // stretch then ends here.
  // When the debugger's listener changed the machine there, the stretch
  // ends too, without a stop: the run loop looks at it afresh before the
  // next tick, as the clock-by-clock loop does.
  bool DebugStops() {
    if (!goal_.attend_debug || !m_.debug().stop().attention()) return false;
    if (m_.debug().has_listener()) SumTime();  // it may read the time
    if (!m_.debug().Attend()) {
      if (!m_.debug().listener_changed()) return false;
      end_ = ticks_;
      return true;
    }
    result_.stopped_by_debug = true;
    end_ = ticks_;
    return true;
  }
  // The EEPROM engine, while its lines have moved, may store or load a
  // watched byte on any CPU clock, not only on those that complete an
  // instruction: while the debugger's flag is attended, the ticks are then
  // run one by one with a look at the flag after each.
  bool EepromMayRaiseStop() const { return !eeprom_settled_ && goal_.attend_debug; }
  // Once the CPU has written an SFR: what it may have moved.
  void AfterSfrWrites() {
    eeprom_settled_ = m_.eeprom().Settled();
    osc1_running_ = Osc1Running();
  }
  void Finish() {
    SumTime();
    CountTicks();
  }
  // Blocks of whole instructions from the ROM cache one after the other,
  // for as long as between them nothing moves but the divider. Returns false
  // when the stretch ends at a stop address. kHooks: whether the debugger
  // may ask for a stop and the trace records; kWatch: whether the stop checks
  // or the history are asked after the instructions that may change their
  // answer, and how the lane knows those. Made apart, so that without them
  // the lane only charges writes and follows the call stack; kept out of Run,
  // which would otherwise hold the forms and spill the lane's values to make
  // room.
  enum class Hooks {
    kNone,
    kAttend,  // a watchpoint or a Step Out may ask for a stop
    kTrace,   // the trace records, and a stop may be asked for
  };
  enum class Watch {
    kNone,   // nothing to ask
    kPcMap,  // the breakpoints alone, settled but where PC meets their map
    kAny,    // whatever their settled window says, or after every instruction
  };
  template <Hooks kHooksKind, Watch kWatch>
  [[gnu::noinline]] bool RunLane();
  // The lane in the form the stretch asks for.
  bool RunLaneFor();
  bool LaneOpen() const { return eeprom_settled_ && (high_ || !osc1_running_); }
  // The divider `ticks` ticks into the stretch, while only the lane moves it
  // from where it was `base_ticks` into it.
  int32_t DividerAt(int64_t ticks, int64_t base_ticks, int32_t base_divider) const {
    if (!high_) return base_divider;
    return static_cast<int32_t>((base_divider + (ticks - base_ticks)) % kHighSpeedTicksPerOsc1);
  }
  // The ticks count up to which the lane may run whole instructions: the end
  // of the stretch, and while OSC1 devices run at high speed the last tick
  // before the divider's next crossing.
  int64_t LaneHorizon() const {
    if (!(high_ && osc1_running_)) return end_;
    return std::min<int64_t>(end_, ticks_ + (kHighSpeedTicksPerOsc1 - 1) - s_.high_speed_divider);
  }
  // The lane's rare turns, apart from its loop. Each finds the stretch's
  // members brought up to date by the lane and leaves them for it to read
  // back. An instruction completing on tick `completing` (counted from the
  // stretch's start, its after-part not yet run) wrote an SFR: the after-part
  // with what the writes may have moved.
  [[gnu::noinline, gnu::cold]] void LaneSfrWritten(int64_t completing, int32_t divider);
  // An error left the routine of the instruction of entry e, which began
  // `ticks` ticks into the stretch: the tick that completes it ends in the
  // operation, as the reference leaves it.
  [[gnu::noinline, gnu::cold]] void LaneError(const DecodedInstruction& e, uint64_t descriptors,
                                              int64_t ticks, int64_t base_ticks,
                                              int32_t base_divider);

  Machine& m_;
  StateBlock& s_;
  const StretchGoal& goal_;
  StretchWatcher& watcher_;
  StretchResult& result_;

  bool high_ = false;
  double tick_ms_ = 0;
  TimeSum sum_;            // the time summed up to summed_
  int64_t ticks_;          // ticks run
  int64_t summed_;         // ticks whose length is in the time
  int64_t segment_start_;  // ticks run when the speed was last read
  int64_t end_ = 0;        // the stretch ends once ticks_ reaches this
  int64_t check_end_ = kNoDeviceEvent;  // one tick after a stop check said stop
  bool eeprom_settled_ = true;
  bool osc1_running_ = true;
};

void Stretch::StartSpeed() {
  SumTime();
  CountTicks();
  high_ = m_.HighSpeed();
  tick_ms_ = high_ ? kHighSpeedTickMs : kLowSpeedTickMs;
  sum_.Reset(s_.time_ms, tick_ms_);
  const int64_t done = ticks_;
  // Bounded, so that "more than left" stays a count that can be added to.
  const int64_t left = std::min(goal_.max_ticks, kNoDeviceEvent) - done;
  int64_t end = std::min(goal_.max_ticks, check_end_);
  // After the first pass end at which a refresh is due (or the next one).
  const int64_t first_pass_end = kTicksPerPass - goal_.pass_position;
  auto pass_end_at_or_after = [first_pass_end](int64_t ticks) {
    if (ticks <= first_pass_end) return first_pass_end;
    return first_pass_end + (ticks - first_pass_end + kTicksPerPass - 1) / kTicksPerPass *
                                kTicksPerPass;
  };
  if (goal_.end_at_pass_end) {
    end = std::min(end, pass_end_at_or_after(done + 1));
  } else {
    const double last_refresh = goal_.last_refresh;
    int64_t due = TicksUntil(s_.time_ms, tick_ms_, left, last_refresh + kRefreshIntervalMs,
                             [last_refresh](double t) {
                               return t - last_refresh > kRefreshIntervalMs;
                             });
    if (due <= left) end = std::min(end, pass_end_at_or_after(done + std::max<int64_t>(due, 1)));
  }
  // Before the first tick that would start at or past the time limit, unless
  // the limit lies surely beyond that end: each tick adds its length, and in
  // this range of times never more than twice that.
  const double limit = goal_.time_limit;
  const double time = s_.time_ms;
  const bool surely_beyond = std::isfinite(time) && std::abs(time) < 0x1p40 &&
                             limit - time > 2.0 * tick_ms_ * static_cast<double>(end - done);
  if (!surely_beyond) {
    end = std::min(end, done + TicksUntil(time, tick_ms_, left, limit,
                                          [limit](double t) { return !(t < limit); }));
  }
  end_ = end;
}

void Stretch::AdvanceOsc1(int64_t count, int64_t first, int64_t stride) {
  if (count <= 0) return;
  m_.bus().MarkDevicesWritten();
  m_.clock_timer().AdvanceOsc1(count);
  m_.stopwatch().AdvanceOsc1(count);
  if (m_.buzzer().Running()) {
    m_.buzzer().AdvanceOsc1(
        count, Osc1Times{s_.time_ms, tick_ms_, ticks_ - summed_ + first, stride});
    osc1_running_ = Osc1Running();  // a one shot ends by itself
  }
}

void Stretch::MoveDevices(int64_t ticks) {
  for (int64_t i = 0; i < ticks && !eeprom_settled_; ++i) TickEeprom();
  if (high_) {
    // The divider's crossings fall on the after-parts of these ticks.
    const int64_t divider = s_.high_speed_divider;
    const int64_t first = divider >= kHighSpeedTicksPerOsc1 - 1
                              ? 0
                              : kHighSpeedTicksPerOsc1 - 1 - divider;
    if (first >= ticks) {
      s_.high_speed_divider = static_cast<int32_t>(divider + ticks);
    } else {
      const int64_t after = ticks - 1 - first;
      s_.high_speed_divider = static_cast<int32_t>(after % kHighSpeedTicksPerOsc1);
      if (osc1_running_) {
        AdvanceOsc1(1 + after / kHighSpeedTicksPerOsc1, first, kHighSpeedTicksPerOsc1);
      }
    }
  } else if (osc1_running_) {
    // The before-parts of the next `ticks` ticks.
    AdvanceOsc1(ticks, 1, 1);
  }
  ticks_ += ticks;
}

int64_t Stretch::QuietClocks() const {
  const CpuState& c = s_.cpu;
  if (c.halted == 1) {
    if (c.pending[c.regs.sc >> 6] != 0) return 0;  // wakes on this clock
    // Only a timer's recomputed request can wake it before the run loop looks.
    int64_t osc1 = std::min(m_.clock_timer().Osc1TicksToRequestChange(),
                            m_.stopwatch().Osc1TicksToRequestChange());
    if (osc1 >= kNoDeviceEvent) return kNoDeviceEvent;
    if (!high_) return osc1;  // before the CPU in the same tick
    // After the CPU at high speed: seen on the clock of the tick that follows.
    const int64_t divider = s_.high_speed_divider;
    const int64_t first = divider >= kHighSpeedTicksPerOsc1 - 1
                              ? 0
                              : kHighSpeedTicksPerOsc1 - 1 - divider;
    return first + (osc1 - 1) * kHighSpeedTicksPerOsc1 + 1;
  }
  // Counted in 64 bits: a state file may carry any clock counts.
  const int64_t left = int64_t{c.clocks_needed} - c.clocks_done;
  return left > 1 ? left - 1 : 0;
}

void Stretch::AskWatcher() {
  // The snapshot takes the whole block, the time and the counts with it, and
  // a check's listener may look at the time.
  SumTime();
  bool stop = false;
  if (goal_.ask_checks) stop = watcher_.AskStopChecks();
  if (goal_.log) watcher_.LogIfPcChanged();
  if (stop) {
    result_.stopped_by_check = true;
    check_end_ = ticks_ + 1;
    end_ = std::min(end_, check_end_);
  } else if (goal_.ask_checks && watcher_.ChecksNeedEveryTick()) {
    check_end_ = ticks_;  // the run loop asks before each of the next ticks
    end_ = std::min(end_, check_end_);
  }
}

void Stretch::LaneSfrWritten(int64_t completing, int32_t divider) {
  ticks_ = completing;
  s_.high_speed_divider = divider;
  AfterSfrWrites();
  Post();
  if (ticks_ < end_ && m_.HighSpeed() != high_) StartSpeed();
  m_.bus().ClearSfrWritten();
}

void Stretch::LaneError(const DecodedInstruction& e, uint64_t descriptors, int64_t ticks,
                        int64_t base_ticks, int32_t base_divider) {
  CpuState& c = s_.cpu;
  const int needed = NeededClocks(e, descriptors);
  WriteDecoded(c, e, c.instruction_address, descriptors, needed, needed);
  ticks_ = ticks + needed - 1;
  s_.high_speed_divider = DividerAt(ticks_, base_ticks, base_divider);
}

template <Stretch::Hooks kHooksKind, Stretch::Watch kWatchKind>
bool Stretch::RunLane() {
  constexpr bool kHooks = kHooksKind != Hooks::kNone;
  constexpr bool kTracing = kHooksKind == Hooks::kTrace;
  constexpr bool kWatch = kWatchKind != Watch::kNone;
  constexpr bool kPcMap = kWatchKind == Watch::kPcMap;
  CpuState& c = s_.cpu;
  RegisterFile& regs = c.regs;
  if (!LaneOpen() || c.halted == 1 || c.clocks_done < c.clocks_needed ||
      static_cast<uint32_t>(s_.high_speed_divider) >= kHighSpeedTicksPerOsc1) {
    return true;
  }
  // Everything the loop touches on each instruction is held here, where the
  // block's byte stores cannot make the compiler fetch it again.
  Cpu& cpu = m_.cpu();
  Bus& bus = m_.bus();
  DecodeCache& cache = cpu.decode_cache();
  DecodedInstruction* const entries = cache.entries();
  const uint32_t stamp = cache.stamp();
  uint8_t* const access_flags = bus.access_flags_data();
  const uint32_t epoch = bus.access_epoch();
  const int stop_address = goal_.stop_address;
  const bool until = goal_.until;
  // A run toward no address (until a PC of -1) never stops for one.
  const bool stops_at_address = !until || (stop_address >= 0 && stop_address <= 0xFFFF);
  CallStack& calls = m_.debug().call_stack();
  const DebugStop& debug_stop = m_.debug().stop();
  // After an instruction that leaves the registers inside this window the
  // look is left out: with the breakpoints alone to ask it is theirs (nothing
  // edits the list while a stretch runs, and only the looks below evaluate
  // it, so it holds from one look to the next), otherwise it holds nowhere.
  const BreakpointList* const only_breakpoints = goal_.only_breakpoints;
  auto window = [only_breakpoints] {
    if (only_breakpoints != nullptr) return only_breakpoints->Window();
    return BreakpointList::SettledWindow{};
  };
  BreakpointList::SettledWindow settled;
  if constexpr (kWatch) settled = window();

  bus.ClearSfrWritten();
  // The ticks run when the block in progress began (with the 4 clocks of a
  // call in it that called); those of its instructions follow from the
  // entries' sums, up to the instruction at hand.
  int64_t ticks = ticks_;
  int64_t end = end_;
  int64_t horizon = LaneHorizon();
  // The divide-by-61 counter follows the ticks from here, and is put back
  // wherever anything may look at the block.
  int64_t base_ticks = ticks_;
  int32_t base_divider = s_.high_speed_divider;
  // The sequencer fields of the instruction last run: its address is
  // written before its routine (the bus charges writes to it), the rest only
  // where something may look at them (they are all the next decode's to
  // write otherwise): before a hook, an error, a look and the end of the
  // lane; a general routine writes the descriptors itself. The descriptors
  // are kept here meanwhile, since an instruction without a second operand
  // keeps the old one's value.
  const DecodedInstruction* last = nullptr;
  uint64_t descriptors = BlockDescriptors(c);
  auto write_fields = [&c, &descriptors](const DecodedInstruction& e) {
    const int needed = NeededClocks(e, descriptors);
    WriteDecoded(c, e, c.instruction_address, descriptors, needed, needed);
  };
  // The members brought up to `now`, for whatever looks at them.
  auto sync_out = [&](int64_t now) {
    if (last != nullptr) write_fields(*last);
    last = nullptr;
    ticks_ = now;
    s_.high_speed_divider = DividerAt(now, base_ticks, base_divider);
  };
  // And back, after a turn that may have moved them.
  auto sync_in = [&] {
    ticks = ticks_;
    end = end_;
    horizon = LaneHorizon();
    base_ticks = ticks_;
    base_divider = s_.high_speed_divider;
  };
  // The stop checks and the history, asked at `now`; false when a stop one
  // tick from here (or a look before every tick) shortened the stretch, and
  // the blocks must be measured afresh, or when the breakpoints' window is
  // no longer a map of PCs for a lane that knows only those (it then ends,
  // and the stretch goes on in the form for any window).
  bool other_window = false;
  auto ask = [&](int64_t now) {
    sync_out(now);
    AskWatcher();
    settled = window();
    if (kPcMap && settled.pc_marks == nullptr) {
      other_window = true;
      return false;
    }
    if (end_ >= end) return true;
    end = end_;
    horizon = std::min(horizon, end);
    return false;
  };
  // The breakpoints' window holds after the instruction: for the map of PCs
  // a byte of it, otherwise BreakpointList::Inside.
  auto settled_here = [&] {
    if constexpr (kPcMap) return settled.pc_marks[regs.pc] == 0;
    return BreakpointList::Inside(settled, regs);
  };
  bool open = true;
  // The block's next entry after e, if e is not its last.
  auto next_in_block = [](DecodedInstruction* e) {
    return e->block_count > 1
               ? reinterpret_cast<DecodedInstruction*>(reinterpret_cast<char*>(e) + e->step)
               : nullptr;
  };
  // After a routine that said to look (the rare turn of the loop below),
  // with `now` the ticks once it completed: the 4 clocks of a call that
  // called, the call stack, HALT, and an SFR written, which leaves the block
  // (false) with the stretch brought up to the tick after the write.
  auto looked_after = [&](const DecodedInstruction& e, int pc, auto now) {
    // A conditional call that called took 4 clocks more.
    if (e.conditional_call && static_cast<uint16_t>(descriptors >> 16) != 0) ticks += 4;
    // The call stack hears of its operations and of SP rising past its
    // newest frame as Cpu::Complete tells it (through DebugAids, which adds
    // nothing for an instruction), here from what the lane has at hand: the
    // marks in the entry, the fields still unwritten.
    if (e.after & kObserveAfter) {
      calls.AfterLaneCall(e, pc, descriptors, regs);
    } else if (e.after & kObserveSpRise) {
      calls.AfterSpMoved(regs.sp);
    }
    if (e.general && c.halted == 1) open = false;  // HALT or SLP
    if (!bus.sfr_written()) return true;
    // What the writes may have moved comes into the completing tick's
    // after-part and the ticks after.
    write_fields(e);
    last = nullptr;
    const int64_t completing = now() - 1;
    LaneSfrWritten(completing, DividerAt(completing, base_ticks, base_divider));
    sync_in();
    open = open && LaneOpen();
    // The EEPROM engine, moved by the writes, may have raised the debugger's
    // flag in that after-part.
    if (kHooks && debug_stop.attention() && DebugStops()) {
      open = false;
      end = end_;
    }
    return false;
  };
  // The debugger's flag rose in the instruction that completed at `now`:
  // true when a watchpoint or a Step Out stops the stretch there.
  auto debug_stops = [&](int64_t now) {
    sync_out(now);
    if (!DebugStops()) return false;
    open = false;
    end = end_;
    ticks = ticks_;
    return true;
  };
  // Runs up to n instructions of the block from `first`, with `last` the
  // last it ran and `ticks` up to its end; returns the entry of the block
  // after that one, or nullptr when it ran to the block's end. kMark: each
  // sets its fetch flags.
  auto run_block = [&]<bool kMark>(DecodedInstruction * first, int n)
      __attribute__((always_inline)) {
    // The ticks once the instruction of entry e, of this block, has run.
    auto through = [&](const DecodedInstruction* e) {
      return ticks + first->block_clocks - e->block_clocks + e->clocks;
    };
    DecodedInstruction* e = first;
    if constexpr (kHooks) c.operation = first->operation;
    for (;;) {
      // The whole instruction: the clock that decodes it, those between,
      // and the one that completes it, with its operation. The after-parts
      // of the ticks before the completing one come before its operation
      // runs (only the divider moves), the completing tick's after it.
      // PC is the instruction's address here (the one before left it so).
      const int pc = regs.pc;
      descriptors = DecodedDescriptors(descriptors, *e, regs);
      if constexpr (kMark) Bus::MarkFetched(access_flags, pc, e->fetch_flags);
      // The bus charges the routine's writes to the instruction address, and
      // a watched access to AccessPc, which also reads the operation: that
      // holds the block's first (until the end of the lane, the operation
      // field only tells AccessPc that no interrupt entry is in flight, and
      // no instruction before the last of a block is one).
      c.instruction_address = static_cast<uint16_t>(pc);
      if constexpr (kTracing) {
        // The trace hears of the instruction with the registers before it,
        // as Cpu::Complete tells it.
        write_fields(*e);
        cpu.BeforeRoutineHook(cpu.Observed(e->operation));
      }
      last = e;
      regs.pc = static_cast<uint16_t>(pc + e->size);
      bool look;
      try {
        look = e->routine(cpu, descriptors);
      } catch (...) {
        LaneError(*e, descriptors, through(e) - e->clocks, base_ticks, base_divider);
        throw;
      }
      if (look && !looked_after(*e, pc, [&] { return through(e); })) [[unlikely]] {
        return next_in_block(e);
      }
      if (kHooks && debug_stop.attention() && debug_stops(through(e))) [[unlikely]] {
        return next_in_block(e);
      }
      if (--n == 0 ||
          // Inside a block neither the stretch's end nor a stop address can
          // come (its clocks fit, and a block holding the stop address runs
          // one instruction at a time): the looks ask straight away.
          (kWatch && !settled_here() && !ask(through(e)))) {
        ticks = through(e);
        return next_in_block(e);
      }
      // The block's next: the entries lie by address.
      e = reinterpret_cast<DecodedInstruction*>(reinterpret_cast<char*>(e) + e->step);
    }
  };
  bool stop = false;
  while (open) {
    // No interrupt to accept (the word of the current level: a state file
    // may carry words that are not cumulative), and a block the cache
    // holds. All four words empty, as they mostly are, says so without
    // waiting for SC. Inside a block neither changes: only SFR writes (which
    // leave it) and the instructions that end one move them.
    if (AnyPending(c) && c.pending[regs.sc >> 6] != 0) break;
    const int pc = regs.pc;
    if (pc >= DecodeCache::kLimit) break;
    DecodedInstruction* e = &entries[pc];
    if (e->stamp != stamp) [[unlikely]] {
      e = cache.At(entries, pc);
      if (e == nullptr) break;
    }
    // The whole block when it fits before the horizon, else its first
    // instruction alone; one at a time where a stop address lies inside it.
    int n = e->block_count;
    if (ticks + e->block_most > horizon) [[unlikely]] {
      if (ticks + e->most_clocks > horizon) break;
      n = 1;
    }
    // (A block with a jump in it has a span every other address lies in.)
    if (stops_at_address &&
        (!until || static_cast<uint16_t>(stop_address - pc - 1) < e->block_span)) {
      n = 1;
    }
    // The block's fetch flags are set once it has run whole since the flags
    // were last cleared, or up to where the rest of it had; until then each
    // instruction sets its own.
    if (e->fetch_epoch == epoch) [[likely]] {
      run_block.template operator()<false>(e, n);
    } else {
      const DecodedInstruction* rest = run_block.template operator()<true>(e, n);
      if (rest == nullptr || rest->fetch_epoch == epoch) e->fetch_epoch = epoch;
    }
    // Asked inside the block, where the window became another kind: the
    // instruction it ended at has had its looks.
    if (kPcMap && other_window) break;
    // The run loop's looks after the instruction, in its order.
    if (ticks >= end) break;
    if (stops_at_address && (regs.pc == stop_address) == until) {
      stop = true;
      break;
    }
    if (kWatch && !settled_here()) ask(ticks);
    if (kPcMap && other_window) break;
  }
  sync_out(ticks);
  return !stop;
}

bool Stretch::RunLaneFor() {
  Watch watch = Watch::kNone;
  if (goal_.ask_checks || goal_.log) {
    const BreakpointList* only = goal_.only_breakpoints;
    watch = only != nullptr && only->Window().pc_marks != nullptr ? Watch::kPcMap : Watch::kAny;
  }
  // The trace is seldom on and costs far more than the lane: one form of
  // the lane for any window serves it.
  if (m_.cpu().observe_before()) {
    return watch == Watch::kNone ? RunLane<Hooks::kTrace, Watch::kNone>()
                                 : RunLane<Hooks::kTrace, Watch::kAny>();
  }
  if (goal_.attend_debug) {
    return watch == Watch::kNone    ? RunLane<Hooks::kAttend, Watch::kNone>()
           : watch == Watch::kPcMap ? RunLane<Hooks::kAttend, Watch::kPcMap>()
                                    : RunLane<Hooks::kAttend, Watch::kAny>();
  }
  return watch == Watch::kNone    ? RunLane<Hooks::kNone, Watch::kNone>()
         : watch == Watch::kPcMap ? RunLane<Hooks::kNone, Watch::kPcMap>()
                                  : RunLane<Hooks::kNone, Watch::kAny>();
}

void Stretch::Run() {
  m_.cpu().decode_cache().Sync();
  StartSpeed();
  eeprom_settled_ = m_.eeprom().Settled();
  osc1_running_ = Osc1Running();
  Bus& bus = m_.bus();
  Cpu& cpu = m_.cpu();
  CpuState& c = s_.cpu;
  try {
    while (ticks_ < end_) {
      if (LaneOpen()) {
        if (!RunLaneFor()) break;
        if (ticks_ >= end_) break;
      }
      Pre();
      // At the CPU's clock of this tick.
      // The EEPROM engine may store or load a watched byte on any clock
      // while its lines have moved: the ticks go one by one through Tick
      // until it has caught up.
      const bool eeprom_by_clock = EepromMayRaiseStop();
      if (c.halted == 1 || c.clocks_done < c.clocks_needed || eeprom_by_clock) {
        // Halted, or inside an instruction another stretch began: quiet
        // clocks up to the one that wakes or completes, done by Tick.
        int64_t quiet;
        while (!eeprom_by_clock && (quiet = QuietClocks()) != 0) {
          quiet = std::min(quiet, end_ - ticks_);
          if (c.halted != 1) c.clocks_done += static_cast<int32_t>(quiet);
          if (ticks_ + quiet >= end_) {
            Move(quiet - 1);
            Post();
            Finish();
            return;
          }
          Move(quiet);
        }
        bus.ClearSfrWritten();
        cpu.Tick(kClockCpu);
        const bool completed = c.clocks_done == c.clocks_needed;
        if (bus.sfr_written()) AfterSfrWrites();
        Post();
        if (DebugStops()) break;
        if (ticks_ >= end_) break;
        if (bus.sfr_written() && m_.HighSpeed() != high_) StartSpeed();
        if (ticks_ >= end_) break;
        if (completed && !Look()) break;
        continue;
      }

      // An instruction boundary: decode (or accept an interrupt) on this
      // clock, and when the whole instruction fits, complete it at once.
      const DecodedInstruction* decoded = cpu.FastBoundary();
      const int64_t rest = int64_t{c.clocks_needed} - c.clocks_done;
      // A watched fetch (decoded through the bus) stops the run after this
      // first clock.
      const bool fetch_seen = goal_.attend_debug && m_.debug().stop().attention();
      if (rest <= 0 || fetch_seen || ticks_ + rest >= end_) {
        // Completed already, or it must be seen after this first clock, or
        // it goes past the end: on clock by clock from here.
        const bool completed = rest <= 0;
        Post();
        if (DebugStops()) break;
        if (ticks_ >= end_) break;
        if (completed && !Look()) break;
        continue;
      }
      Move(rest);
      c.clocks_done = c.clocks_needed;
      bus.ClearSfrWritten();
      cpu.FastComplete(decoded);
      if (bus.sfr_written()) AfterSfrWrites();
      Post();
      if (DebugStops()) break;
      if (ticks_ >= end_) break;
      // The ticks to come at the new speed, from here.
      if (bus.sfr_written() && m_.HighSpeed() != high_) {
        StartSpeed();
        if (ticks_ >= end_) break;
      }
      if (!Look()) break;
    }
  } catch (...) {
    Finish();
    throw;
  }
  Finish();
}

}  // namespace

void FastScheduler::Run(const StretchGoal& goal, StretchWatcher& watcher, StretchResult& result) {
  Stretch(machine_, goal, watcher, result).Run();
}

}  // namespace orvane
