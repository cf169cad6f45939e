#include "machine/debug/call_stack.h"

#include <algorithm>

#include "core/bus.h"
#include "cpu/instruction_table.h"

namespace orvane {

namespace {

constexpr std::array<bool, 256> MakeFrameOperations() {
  std::array<bool, 256> t{};
  for (int op : {kCars, kCarl, kCall, kInt, kTrap}) t[op] = true;
  return t;
}

}  // namespace

const std::array<bool, 256> CallStack::kFrameOperations = MakeFrameOperations();

ObservedOperations CallStack::OperationsToObserve(const InstructionTable& table) {
  ObservedOperations observed{};
  for (const InstructionEntry& e : table) {
    if (e.operand_type1 == kRegSP || e.operand_type2 == kRegSP) {
      observed[e.operation] |= kObserveSpRise;
    }
  }
  // Pops and returns move SP up; pushes too, when SP wraps past 0.
  for (int op :
       {kPush, kPushw, kPop, kPopw, kPushAll, kPopAll, kPushAle, kPopAle, kRet, kRete, kRets}) {
    observed[op] |= kObserveSpRise;
  }
  for (int op = 0; op < 256; ++op) {
    if (kFrameOperations[op]) observed[op] |= kObserveAfter;
  }
  return observed;
}

// The frame a Step Out waits for is gone too: the run goes on as a plain
// run, as a reset never stops one.
void CallStack::Clear() {
  depth_ = 0;
  stop_depth_ = -1;
  NewLowest();
}

// Every frame below SP has been left: the frames lie in order of SP, the
// newest lowest, since a frame is only ever pushed below SP.
void CallStack::DropAbove(uint32_t sp) {
  while (depth_ > 0 && frames_[depth_ - 1].sp < sp) --depth_;
  NewLowest();
  if (stop_depth_ >= 0 && depth_ < stop_depth_) {
    stop_depth_ = -1;
    stop_.Request(StopCause::kStepOut);
  }
}

void CallStack::NewLowest() {
  lowest_sp_ = depth_ > 0 ? frames_[depth_ - 1].sp : 0x10000;
  cpu_.ObserveSpAbove(lowest_sp_);
}

void CallStack::Enter(const CpuState& cpu) {
  const int op = cpu.operation;
  // A conditional CARS or CARL whose condition failed called nothing.
  if ((op == kCars || op == kCarl) && cpu.operand2.kind != kOperandNone &&
      cpu.operand1.value == 0) {
    return;
  }
  CallFrame f{};
  f.entry = cpu.regs.pc;
  f.sp = cpu.regs.sp;
  if (op == kTrap) {
    f.kind = FrameKind::kInterrupt;
    // The entry pushed PC as it found it, the address it interrupted, above
    // SC; read back with kind 0, which leaves the access flags alone.
    f.return_address = cpu.regs.sp < 0xFFFE ? bus_.ReadWord(cpu.regs.sp + 1, kAccessNone) : 0;
    f.caller = f.return_address;
    f.vector = static_cast<uint8_t>(cpu.operand1.value);
  } else {
    f.kind = op == kInt ? FrameKind::kInt : FrameKind::kCall;
    f.caller = cpu.instruction_address;
    f.return_address = static_cast<uint16_t>(cpu.instruction_address + cpu.instruction_size);
    f.vector = op == kInt ? static_cast<uint8_t>(cpu.operand1.value) : 0;
  }
  Push(f);
}

void CallStack::Push(const CallFrame& frame) {
  if (depth_ == kMaxFrames) {
    std::copy(frames_.begin() + 1, frames_.end(), frames_.begin());
    --depth_;
  }
  frames_[depth_++] = frame;
  NewLowest();
}

void CallStack::SaveTo(std::vector<CallFrame>& frames) const {
  frames.assign(frames_.begin(), frames_.begin() + depth_);
}

void CallStack::RestoreFrom(const std::vector<CallFrame>& frames) {
  depth_ = static_cast<int>(std::min<size_t>(frames.size(), kMaxFrames));
  std::copy(frames.begin(), frames.begin() + depth_, frames_.begin());
  NewLowest();
}

}  // namespace orvane
