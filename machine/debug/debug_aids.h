// The debugger's aids that watch the machine as it runs, owned by the
// Machine so the windows, orvane-cli and the tests share them: watchpoints,
// the trace, the call stack and (in the bus and the EEPROM engine) the last
// writers. debug_hooks.h says where each hooks in.
#pragma once

#include "cpu/cpu.h"
#include "machine/debug/call_stack.h"
#include "machine/debug/debug_hooks.h"
#include "machine/debug/debug_listener.h"
#include "machine/debug/trace_log.h"
#include "machine/debug/watchpoints.h"

namespace orvane {

class Bus;
class SerialEeprom;

class DebugAids final : public InstructionObserver {
 public:
  // Becomes the CPU's instruction observer and the watch handler of the bus
  // and the EEPROM engine.
  DebugAids(Bus& bus, SerialEeprom& eeprom, Cpu& cpu, const InstructionTable& table,
            const CpuState& cpu_state);
  DebugAids(const DebugAids&) = delete;
  DebugAids& operator=(const DebugAids&) = delete;

  // True while an enabled watchpoint exists.
  bool Watching() const { return watchpoints_.Watching(); }
  // True while something can ask a run to stop, or be told after a tick:
  // an enabled watchpoint, a write listened to, or a Step Out waiting for
  // its frame. While false, the run loop need not look at the attention
  // flag.
  bool MayRequestStop() const {
    return Watching() || watchpoints_.Listening() || call_stack_.stop_pending();
  }

  // The listener told after the ticks it listens to (debug_listener.h), or
  // nullptr; it must outlive its place here.
  void SetListener(TickListener* listener) { listener_ = listener; }
  bool has_listener() const { return listener_ != nullptr; }
  // Whether the listener changed the machine at the last Attend: a faster
  // path must then look at the machine afresh before the next tick.
  bool listener_changed() const { return listener_changed_; }

  WatchpointList& watchpoints() { return watchpoints_; }
  const WatchpointList& watchpoints() const { return watchpoints_; }
  CallStack& call_stack() { return call_stack_; }
  const CallStack& call_stack() const { return call_stack_; }
  TraceLog& trace() { return trace_; }
  const TraceLog& trace() const { return trace_; }
  DebugStop& stop() { return stop_; }
  const DebugStop& stop() const { return stop_; }

  // A run or Clock Step begins: no stop is asked for yet.
  void BeginRun() {
    stop_.Clear();
    watchpoints_.Forget();
  }
  // After a tick that raised the attention flag: true when the run must stop
  // after it (a watchpoint took one of its accesses, or a Step Out ended).
  bool Attend() {
    stop_.Attended();
    if (listener_ != nullptr) return AttendWithListener();
    watchpoints_.TakeNoted();
    return stop_.requested();
  }

  // Last writers: PC of the instruction that last wrote each byte of the CPU
  // space and of the EEPROM, kWrittenByHand for a byte typed over since, or
  // kNoWriter.
  int LastWriter(int32_t address) const;
  int LastEepromWriter(int32_t address) const;
  // A byte typed over in a viewer: no instruction wrote what it holds now.
  void NoteWrittenByHand(int32_t address);
  void NoteEepromWrittenByHand(int32_t address);
  // The explicit clear; reset and state loads clear them too.
  void ClearLastWriters();
  // Reset and state load: the call stack and the last writers start afresh.
  void ClearRecords();

  void BeforeRoutine(const CpuState& cpu) override { trace_.BeforeRoutine(cpu); }
  // Told of the call stack's operations and of SP moving above its newest
  // frame.
  void AfterRoutine(const CpuState& cpu) override {
    call_stack_.AfterRoutine(cpu);
    if (cpu.operation == kInterruptEntryOperation) ChargeEntryPushes(cpu);
  }

 private:
  // The bus noted the instruction-address field, which an entry leaves at
  // the instruction before it, as the writer of the three bytes it pushed.
  void ChargeEntryPushes(const CpuState& cpu);
  // Attend, with the listener told after the watchpoints.
  bool AttendWithListener();

  Bus& bus_;
  SerialEeprom& eeprom_;
  DebugStop stop_;
  WatchpointList watchpoints_;
  CallStack call_stack_;
  TraceLog trace_;
  TickListener* listener_ = nullptr;
  bool listener_changed_ = false;
};

}  // namespace orvane
