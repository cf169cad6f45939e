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
#include "cpu/decode_cache.h"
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
    const uint8_t op = cpu.operation;
    if (op == kTrap) {
      if (cpu.regs.sp > lowest_sp_) DropAbove(cpu.regs.sp);
      EnterInterrupt(cpu);
      return;
    }
    // A conditional CARS or CARL whose condition failed called nothing.
    const bool conditional = (op == kCars || op == kCarl) && cpu.operand2.kind != kOperandNone;
    AfterInstruction(op, cpu.instruction_address, static_cast<uint8_t>(cpu.instruction_size),
                     cpu.operand1.value, !conditional || cpu.operand1.value != 0, cpu.regs);
  }
  // The same for the instructions the fast run path's lane runs from
  // decoded entries, by their marks (the lane runs no interrupt entry), from
  // the fields the lane has not written: a call stack operation (kObserveAfter)
  // with its address and the descriptors as the block would hold them, and
  // any other with SP after it. Apart from the lane's loop, which runs
  // through here only for these few operations.
  void AfterLaneCall(const DecodedInstruction& e, int address, uint64_t descriptors,
                     const RegisterFile& regs);
  // Inline, as the lane would otherwise spill what it holds around a call
  // for what is mostly a compare.
  void AfterSpMoved(uint32_t sp) {
    if (sp > lowest_sp_) DropAbove(sp);
  }
  // The same for an instruction, from what the fast run path has at hand
  // without the sequencer fields: its operation, address and size, operand
  // 1's value (an INT's vector cell), whether it called (false only for a
  // conditional call whose condition failed), and the registers after it.
  void AfterInstruction(uint8_t operation, uint16_t address, uint8_t size, uint16_t operand1,
                        bool called, const RegisterFile& regs) {
    if (regs.sp > lowest_sp_) DropAbove(regs.sp);
    if (kFrameOperations[operation] && called) PushCall(operation, address, size, operand1, regs);
  }
  // The frame of a call or INT that called.
  void PushCall(uint8_t operation, uint16_t address, uint8_t size, uint16_t operand1,
                const RegisterFile& regs) {
    Push(CallFrameOf(operation, address, size, operand1, regs));
  }
  static CallFrame CallFrameOf(uint8_t operation, uint16_t address, uint8_t size,
                               uint16_t operand1, const RegisterFile& regs) {
    CallFrame f;
    f.return_address = static_cast<uint16_t>(address + size);
    f.caller = address;
    f.entry = regs.pc;
    f.sp = regs.sp;
    const bool int_nn = operation == kInt;
    f.kind = int_nn ? FrameKind::kInt : FrameKind::kCall;
    f.vector = int_nn ? static_cast<uint8_t>(operand1) : 0;
    return f;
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

  // SP is above the newest frame, so there is one: it and every frame
  // below SP have been left. The frames lie in order of SP, the newest
  // lowest, since a frame is only ever pushed below SP.
  void DropAbove(uint32_t sp) {
    do {
      --depth_;
    } while (depth_ > 0 && frames_[depth_ - 1].sp < sp);
    NewLowest();
    if (depth_ < stop_depth_) [[unlikely]]
      StepOutEnded();
  }
  [[gnu::cold]] void StepOutEnded();
  // AfterInstruction apart, for a call that drops frames or finds the stack
  // full, so the usual call needs nothing kept across a call.
  [[gnu::noinline]] void AfterRareCall(uint8_t operation, uint16_t address, uint8_t size,
                                       uint16_t operand1, bool called, const RegisterFile& regs);
  void EnterInterrupt(const CpuState& cpu);
  void Push(const CallFrame& frame) {
    if (depth_ == kMaxFrames) [[unlikely]]
      DropOldest();
    frames_[depth_++] = frame;
    SetLowest(frame.sp);
  }
  void DropOldest();
  void NewLowest() { SetLowest(depth_ > 0 ? frames_[depth_ - 1].sp : 0x10000); }
  void SetLowest(uint32_t sp) {
    lowest_sp_ = sp;
    cpu_.ObserveSpAbove(sp);
  }

  Cpu& cpu_;
  Bus& bus_;
  DebugStop& stop_;
  std::array<CallFrame, kMaxFrames> frames_{};
  int depth_ = 0;
  // SP of the newest frame; above any SP while there is none.
  uint32_t lowest_sp_ = 0x10000;
  int stop_depth_ = -1;  // -1, below every depth, while no Step Out waits
};

}  // namespace orvane
