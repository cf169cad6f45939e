// The call stack: a shadow of the frames that calls, INT and interrupt
// entries push, followed at the completion of every instruction (debug_hooks.h,
// point 3). A frame lives while SP stays at or below the lowest byte it
// pushed: RET, RETE and RETS end it by moving SP past it, and so does
// firmware that pops the return address or loads SP with a higher address,
// so the shadow never keeps frames the program has abandoned. Reset and state
// loads clear it; the step-back history keeps a copy with each snapshot.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/state_block.h"
#include "cpu/cpu.h"
#include "cpu/instruction_table.h"
#include "machine/debug/debug_hooks.h"

namespace orvane {

class Bus;

enum class FrameKind : uint8_t {
  kCall,       // CALL, CARS, CARL
  kInt,        // INT nn
  kInterrupt,  // an interrupt or exception accepted by the sequencer
};

struct CallFrame {
  uint16_t return_address;  // where the frame returns to
  uint16_t caller;          // the call or INT; for an interrupt, the address it interrupted
  uint16_t entry;           // the first address of the routine or handler entered
  uint16_t sp;              // SP once the frame was pushed: its lowest byte
  FrameKind kind;
  uint8_t vector;  // interrupts: the vector; INT: its vector cell nn

  bool operator==(const CallFrame&) const = default;
};

class CallStack {
 public:
  // Deeper calls drop the oldest frames; recursion this deep has long left
  // the watch's 2 KB of RAM.
  static constexpr int kMaxFrames = 1024;

  // What the CPU must report: the operations that can push a frame
  // (always), and those that can move SP up (when SP ends above the newest
  // frame, a bound kept in the CPU by ObserveSpAbove), found in the
  // instruction table as every operation with SP for an operand, and the
  // pushes, pops and returns.
  static ObservedOperations OperationsToObserve(const InstructionTable& table);

  CallStack(Cpu& cpu, Bus& bus, DebugStop& stop) : cpu_(cpu), bus_(bus), stop_(stop) {}

  // The sequencer's hook, after the routine of such an instruction or entry.
  void AfterRoutine(const CpuState& cpu) {
    if (cpu.regs.sp > lowest_sp_) DropAbove(cpu.regs.sp);
    if (kFrameOperations[cpu.operation]) Enter(cpu);
  }

  // Frame 0 is the oldest; depth() - 1 the current one.
  int depth() const { return depth_; }
  const CallFrame& frame(int index) const { return frames_[index]; }
  void Clear();

  // Step Out: ask the run to stop once the stack is shallower than depth.
  void StopBelowDepth(int depth) { stop_depth_ = depth; }
  void CancelStop() { stop_depth_ = -1; }
  bool stop_pending() const { return stop_depth_ >= 0; }

  // For the step-back history.
  void SaveTo(std::vector<CallFrame>& frames) const;
  void RestoreFrom(const std::vector<CallFrame>& frames);

 private:
  static const std::array<bool, 256> kFrameOperations;

  void DropAbove(uint32_t sp);
  void Enter(const CpuState& cpu);
  void Push(const CallFrame& frame);
  void NewLowest();

  Cpu& cpu_;
  Bus& bus_;
  DebugStop& stop_;
  std::array<CallFrame, kMaxFrames> frames_{};
  int depth_ = 0;
  // SP of the newest frame; above any SP while there is none.
  uint32_t lowest_sp_ = 0x10000;
  int stop_depth_ = -1;
};

}  // namespace orvane
