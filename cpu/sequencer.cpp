// Instruction boundaries: interrupt acceptance, decoding and completion.
#include <cstring>

#include "core/emulation_error.h"
#include "cpu/cpu.h"

namespace orvane {

static_assert(kTrap == kInterruptEntryOperation,
              "the bus charges interrupt entries by this number");

void RequestInterrupt(CpuState& cpu, int vector, int priority) {
  if (vector < 0 || vector > 31) return;
  uint32_t bit = 1u << vector;
  for (int k = 0; k < 4; ++k) {
    if (priority > k) {
      cpu.pending[k] |= bit;
    } else {
      cpu.pending[k] &= ~bit;
    }
  }
}

Cpu::Cpu(StateBlock& state, Bus& bus, const InstructionTable& table)
    : state_(state), bus_(bus), table_(table) {}

void Cpu::Reset() {
  CpuState& c = state_.cpu;
  // Reserved bytes are never written by the emulation: they keep whatever a
  // state file brought across every reset.
  const uint8_t reserved_01 = c.reserved_01;
  uint8_t reserved_1d[sizeof c.reserved_1d];
  std::memcpy(reserved_1d, c.reserved_1d, sizeof reserved_1d);
  std::memset(&c, 0, sizeof c);
  c.reserved_01 = reserved_01;
  std::memcpy(c.reserved_1d, reserved_1d, sizeof reserved_1d);
  c.operation = kBad;  // clocks needed = done = 0: the first clock decodes
  c.regs.pc = bus_.ReadWord(0x0000, kAccessFetch);
  c.regs.nb = 1;
  c.regs.cb = 1;
  c.regs.sc = 0xC0;  // level 3: only priority-4 requests until the program lowers it
}

int Cpu::DecodeIndex(int32_t address, uint8_t kind) {
  uint8_t b0 = bus_.ReadByte(address, kind);
  if (b0 == 0xCE) return 256 + bus_.ReadByte(address + 1, kind);
  if (b0 == 0xCF) return 512 + bus_.ReadByte(address + 1, kind);
  return b0;
}

bool Cpu::Boundary() {
  CpuState& c = state_.cpu;
  int level = c.regs.sc >> 6;
  if (c.pending[level] != 0) {
    // The first non-zero word from the top holds the highest pending priority;
    // in it the lowest vector wins.
    int k = 3;
    while (c.pending[k] == 0) --k;
    int v = __builtin_ctz(c.pending[k]);
    c.operation = kTrap;
    c.instruction_size = 0;
    c.table_index = 0;
    c.clocks_needed = 8;
    c.clocks_done = 0;
    c.operand1 = {kOperandImmediate, 0, static_cast<uint16_t>(v)};
    c.operand2 = {kOperandImmediate, 0, static_cast<uint16_t>(k)};
    if (k == 3) {
      // An exception is entered once: accepting it withdraws the vector from
      // every word, not only from word 3, or a division by zero would be
      // entered again each time the level dropped.
      for (uint32_t& word : c.pending) word &= ~(1u << v);
    }
  } else {
    c.instruction_address = c.regs.pc;
    int index = DecodeIndex(c.regs.pc, kAccessFetch);
    const InstructionEntry& e = table_[index];
    c.operation = e.operation;
    c.instruction_size = e.size;
    c.table_index = index;
    c.clocks_needed = 2 * e.cycles;
    c.clocks_done = 0;
    ResolveOperand(c.operand1, e.operand_type1, e.operand1_offset);
    ResolveOperand(c.operand2, e.operand_type2, e.operand2_offset);
    if ((c.operation == kCars || c.operation == kCarl) && c.operand2.kind != kOperandNone &&
        c.operand1.value != 0) {
      c.clocks_needed += 4;  // a conditional call that is taken
    }
    if (c.operand2.kind != kOperandNone) {
      uint8_t word = (c.operand1.word_flag | c.operand2.word_flag) ? 1 : 0;
      c.operand1.word_flag = word;
      c.operand2.word_flag = word;
    }
  }
  if (++c.clocks_done != c.clocks_needed) return false;
  Complete();
  return true;
}

void Cpu::RunRoutine() {
  CpuState& c = state_.cpu;
  c.regs.pc = static_cast<uint16_t>(c.regs.pc + static_cast<uint32_t>(c.instruction_size));
  Execute(c.operation);
}

void Cpu::SetObserver(InstructionObserver* observer, const ObservedOperations& operations) {
  observer_ = observer;
  for (size_t op = 0; op < operations.size(); ++op) {
    observed_[op] =
        observer != nullptr ? static_cast<uint8_t>(operations[op] & ~kObserveBefore) : 0;
  }
  // The marks that stay: ObserveBefore's bit comes and goes with the trace.
  cache_.SetMarks(observed_);
  observe_sp_above_ = 0x10000;
}

void Cpu::ObserveBefore(bool on) {
  if (observer_ == nullptr) return;
  for (uint8_t& observed : observed_) {
    observed = static_cast<uint8_t>(on ? observed | kObserveBefore : observed & ~kObserveBefore);
  }
}

}  // namespace orvane
