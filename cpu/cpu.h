// The S1C88 as a clocked device: one call per CPU clock advances the
// instruction in flight by one clock. An instruction is decoded on its first
// clock and takes effect on its last; interrupts are accepted between
// instructions from the pending words; HALT and SLP park the sequencer.
#pragma once

#include <array>
#include <cstdint>

#include "core/bus.h"
#include "core/state_block.h"
#include "cpu/decode_cache.h"
#include "cpu/instruction_table.h"

namespace orvane {

// Rewrites bit `vector` of the four pending words: set in words below the
// priority, clear in the others. Vectors outside 0-31 change nothing.
void RequestInterrupt(CpuState& cpu, int vector, int priority);

// The descriptor of a register operand type (A, BA, SC, ...); false for any
// other type.
bool ResolveRegisterOperand(int type, OperandDescriptor& d);
// For each condition on the flags (Z to GE), its truth for each value of
// SC's low four bits (Z C V N), bit by bit.
inline constexpr std::array<uint16_t, kCondF0 - kCondZ> kConditionTruths = [] {
  std::array<uint16_t, kCondF0 - kCondZ> t{};
  for (int flags = 0; flags < 16; ++flags) {
    const bool z = flags & kFlagZ, c = flags & kFlagC, v = flags & kFlagV, n = flags & kFlagN;
    const bool holds[] = {z, c, v, n, !z, !c, !v, !n, n != v, z || n != v, !(z || n != v), n == v};
    for (size_t k = 0; k < t.size(); ++k) t[k] |= static_cast<uint16_t>(holds[k] << flags);
  }
  return t;
}();

// The truth of a condition operand type (Z to NF3), 0 or 1.
inline int ConditionHolds(int type, const RegisterFile& r) {
  if (type < kCondF0) return (kConditionTruths[type - kCondZ] >> (r.sc & 0x0F)) & 1;
  if (type >= kCondNF0) return !((r.cc >> (type - kCondNF0)) & 1);
  return (r.cc >> (type - kCondF0)) & 1;  // F0-F3
}

// Told of instructions and interrupt entries on their last clock, around the
// routine: the debugger's trace and call stack follow the program here. The
// CPU tells it only of what it asked for, per operation (Cpu::SetObserver),
// so an instruction it does not care about costs one table look-up.
class InstructionObserver {
 public:
  // Before PC moves past the instruction, so the registers are those before
  // it; for every instruction while ObserveBefore is on.
  virtual void BeforeRoutine(const CpuState& cpu) = 0;
  // After the routine has run (not when it raised an error), as the
  // operation's marks ask.
  virtual void AfterRoutine(const CpuState& cpu) = 0;

 protected:
  ~InstructionObserver() = default;
};

// Per operation number, what the observer hears of: the OR of these.
inline constexpr uint8_t kObserveBefore = 1;  // BeforeRoutine (ObserveBefore sets it for all)
inline constexpr uint8_t kObserveAfter = 2;   // AfterRoutine, always
inline constexpr uint8_t kObserveSpRise = 4;  // AfterRoutine when SP ends above the bound
using ObservedOperations = std::array<uint8_t, 256>;

class Cpu {
 public:
  Cpu(StateBlock& state, Bus& bus, const InstructionTable& table);

  // Registers and sequencer cleared, PC from the reset vector.
  void Reset();

  // The CPU acts on CPU clocks (kind 2) only. True when the clock completed
  // an instruction or an interrupt entry: the only clocks that change the
  // registers.
  bool Tick(int clock_kind) {
    if (clock_kind != 2) return false;
    CpuState& c = state_.cpu;
    if (c.halted == 1) {
      if (c.pending[c.regs.sc >> 6] == 0) return false;  // halted clocks are not counted
      c.halted = 0;
    }
    if (c.clocks_done < c.clocks_needed) {
      if (++c.clocks_done != c.clocks_needed) return false;
      Complete();
      return true;
    }
    return Boundary();
  }

  // One observer at most, told of each operation as `operations` marks it
  // (kObserveBefore there is ignored: ObserveBefore switches it for all).
  // The decode cache's entries carry the other marks.
  // SP's bound for kObserveSpRise starts above every SP.
  void SetObserver(InstructionObserver* observer, const ObservedOperations& operations);
  InstructionObserver* observer() const { return observer_; }
  void ObserveSpAbove(uint32_t sp) { observe_sp_above_ = sp; }
  void ObserveBefore(bool on);
  bool observe_before() const { return (observed_[0] & kObserveBefore) != 0; }

  // Table index of the instruction at an address; reads use the access kind.
  int DecodeIndex(int32_t address, uint8_t kind);

  // Operand resolution and the four accessors.
  void ResolveOperand(OperandDescriptor& d, int type, int offset);
  uint8_t GetOperandByte(const OperandDescriptor& d);
  void SetOperandByte(const OperandDescriptor& d, uint8_t value);
  uint16_t GetOperandWord(const OperandDescriptor& d);
  void SetOperandWord(const OperandDescriptor& d, uint16_t value);

  // The 8-bit adder with the decimal and unpacked modes; updates Z C V N.
  uint8_t AluAddSub(uint8_t a, uint8_t b, bool add, int carry_in, bool modes_allowed);

  void PushByte(uint8_t v);
  void PushWord(uint16_t v);
  uint8_t PopByte();
  uint16_t PopWord();

  // The routine of an operation, as the last clock of an instruction runs it.
  void Execute(int operation);

  // For the fast run path (cpu/cpu_fast.h): the clock at an instruction
  // boundary as Tick gives it (an interrupt accepted, or the instruction at
  // PC decoded, clocks done 1), decoding ROM instructions from the cache.
  // Returns the cache entry it decoded from, or nullptr.
  inline const DecodedInstruction* FastBoundary();
  // The parts of it: the cache entry for the instruction at PC when the
  // boundary decodes from one (no interrupt to accept, the instruction in
  // ROM), and the decoding from that entry, without completing.
  inline const DecodedInstruction* CachedAtPc();
  inline void DecodeFrom(const DecodedInstruction& e);
  // The last clock of the instruction FastBoundary decoded, clocks done
  // already set to clocks needed: PC moves on and the operation runs.
  inline void FastComplete(const DecodedInstruction* decoded);
  // The observer's hooks around the routine of an instruction or entry, for
  // every path that completes one (Complete, FastComplete, the fast path's
  // lane): before PC moves past it, and after the routine. The marks of the
  // operation are looked up once, before.
  uint8_t Observed(uint8_t operation) const { return observed_[operation]; }
  void BeforeRoutineHook(uint8_t observed) {
    if (observed & kObserveBefore) [[unlikely]]
      observer_->BeforeRoutine(state_.cpu);
  }
  bool WantsAfterRoutine(uint8_t observed) const {
    return observed > kObserveBefore &&
           ((observed & kObserveAfter) || state_.cpu.regs.sp > observe_sp_above_);
  }
  void AfterRoutineHook(uint8_t observed) {
    if (WantsAfterRoutine(observed)) [[unlikely]]
      observer_->AfterRoutine(state_.cpu);
  }
  // The instruction table changed: nothing decoded from it before holds.
  void ClearDecodeCache() { cache_.Clear(); }
  DecodeCache& decode_cache() { return cache_; }

 private:
  friend struct FastOperations;

  bool Boundary();  // true when it completed the instruction too
  // The last clock of the instruction or entry in flight, with the
  // observer's hooks around its routine: the one place every instruction
  // completes.
  void Complete() {
    const uint8_t observed = Observed(state_.cpu.operation);
    BeforeRoutineHook(observed);
    RunRoutine();
    AfterRoutineHook(observed);
  }
  // PC past the instruction, then its routine.
  void RunRoutine();
  void SetFlag(uint8_t flag, bool on) {
    uint8_t& sc = state_.cpu.regs.sc;
    sc = on ? (sc | flag) : (sc & ~flag);
  }
  bool Flag(uint8_t flag) const { return (state_.cpu.regs.sc & flag) != 0; }
  uint8_t* RegisterBytes() { return reinterpret_cast<uint8_t*>(&state_.cpu.regs); }

  void ExecuteBitwise(int operation);
  void ExecuteShift(int operation);
  void ExecuteWordArithmetic(int operation);
  void ExecuteRelativeBranch(int operation);
  void ExecuteDivide();
  void EnterVector(uint16_t vector_address, uint8_t kind);

  StateBlock& state_;
  Bus& bus_;
  const InstructionTable& table_;
  InstructionObserver* observer_ = nullptr;
  ObservedOperations observed_{};        // all 0 without an observer
  uint32_t observe_sp_above_ = 0x10000;  // above every SP
  DecodeCache cache_{bus_, table_};
};

}  // namespace orvane
