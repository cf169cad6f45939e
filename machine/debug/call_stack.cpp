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

void CallStack::AfterLaneCall(const DecodedInstruction& e, int address, uint64_t descriptors,
                              const RegisterFile& regs) {
  const auto operand1 = static_cast<uint16_t>(descriptors >> 16);
  const bool called = !e.conditional_call || operand1 != 0;  // else its condition failed
  // A call leaves SP below the newest frame and the stack has room: the
  // frame goes on top, with nothing called that would need the values kept.
  if (regs.sp > lowest_sp_ || depth_ == kMaxFrames) [[unlikely]] {
    AfterRareCall(e.operation, static_cast<uint16_t>(address), e.size, operand1, called, regs);
    return;
  }
  if (!called) return;
  frames_[depth_++] = CallFrameOf(e.operation, static_cast<uint16_t>(address), e.size, operand1, regs);
  SetLowest(regs.sp);
}

void CallStack::AfterRareCall(uint8_t operation, uint16_t address, uint8_t size,
                              uint16_t operand1, bool called, const RegisterFile& regs) {
  AfterInstruction(operation, address, size, operand1, called, regs);
}

void CallStack::StepOutEnded() {
  stop_depth_ = -1;
  stop_.Request(StopCause::kStepOut);
}

// An interrupt entry pushed PC as it found it, the address it interrupted,
// above SC; read back with kind 0, which leaves the access flags alone.
void CallStack::EnterInterrupt(const CpuState& cpu) {
  CallFrame f{};
  f.entry = cpu.regs.pc;
  f.sp = cpu.regs.sp;
  f.kind = FrameKind::kInterrupt;
  f.return_address = cpu.regs.sp < 0xFFFE ? bus_.ReadWord(cpu.regs.sp + 1, kAccessNone) : 0;
  f.caller = f.return_address;
  f.vector = static_cast<uint8_t>(cpu.operand1.value);
  Push(f);
}

void CallStack::DropOldest() {
  std::copy(frames_.begin() + 1, frames_.end(), frames_.begin());
  --depth_;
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
