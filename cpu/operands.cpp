// Operand descriptors: resolved once at decode, read and written through four
// accessors so that one routine serves every addressing form.
#include <array>

#include "core/emulation_error.h"
#include "cpu/cpu.h"

namespace orvane {

namespace {

// Turns operand types into descriptors and moves bytes and words through them. ResolveOperand runs
// at decode, reads the displacement, address or immediate bytes the type calls for, and stores a
// kind, a word flag and a value. The four accessors then switch on the kind to reach the register
// file, the bus or the stored immediate, so the value is a register position, an address or the
// operand itself. Register types come from one table built at compile time, which both resolvers
// share. A kind or register position out of range ends in an EmulationError.
[[noreturn]] void BadDescriptor() {
  throw EmulationError("Invalid operand descriptor");
}

}  // namespace

namespace {

// Register operands resolve from the type alone: byte registers by their
// position in the register file, word registers by their word index.
struct RegisterOperand {
  bool is_register;
  uint8_t word_flag;
  uint8_t value;
};

// Types not listed here keep is_register false from the value initialisation, which is how both
// resolvers tell them from registers.
constexpr std::array<RegisterOperand, kOperandTypeCount> MakeRegisterOperands() {
  std::array<RegisterOperand, kOperandTypeCount> t{};
  auto byte = [&t](int type, int position) { t[type] = {true, 0, static_cast<uint8_t>(position)}; };
  auto word = [&t](int type, int index) { t[type] = {true, 1, static_cast<uint8_t>(index)}; };
  byte(kRegA, 0), byte(kRegB, 1), byte(kRegL, 2), byte(kRegH, 3), byte(kRegXP, 4);
  byte(kRegYP, 5), byte(kRegBR, 14), byte(kRegNB, 15), byte(kRegEP, 17), byte(kRegSC, 18);
  // A word index covers bytes 2 * index and 2 * index + 1, so these must agree with the byte
  // positions: IP is index 2, bytes 4 and 5, where XP and YP sit.
  word(kRegBA, 0), word(kRegHL, 1), word(kRegIP, 2), word(kRegIX, 3), word(kRegIY, 4);
  word(kRegPC, 5), word(kRegSP, 6);
  return t;
}
constexpr std::array<RegisterOperand, kOperandTypeCount> kRegisterOperands = MakeRegisterOperands();

}  // namespace

// Needs neither CPU state nor the bus. On false, d is left untouched.
bool ResolveRegisterOperand(int type, OperandDescriptor& d) {
  if (type < 0 || type >= kOperandTypeCount || !kRegisterOperands[type].is_register) return false;
  const RegisterOperand& reg = kRegisterOperands[type];
  d = {kOperandRegister, reg.word_flag, reg.value};
  return true;
}

void Cpu::ResolveOperand(OperandDescriptor& d, int type, int offset) {
  if (type < 0 || type >= kOperandTypeCount) {
    throw EmulationError("Internal Error: Unknown operand type");
  }
  const RegisterFile& r = state_.cpu.regs;
  const RegisterOperand& reg = kRegisterOperands[type];
  if (reg.is_register) {
    d = {kOperandRegister, reg.word_flag, reg.value};
    return;
  }
  d.word_flag = 0;
  // A condition is tested at decode and kept as an immediate 0 or 1; ExecuteRelativeBranch later
  // looks only at that number. Registers must be sorted out before this range test.
  if (type >= kCondZ) {
    d.kind = kOperandImmediate;
    d.value = static_cast<uint16_t>(ConditionHolds(type, r));
    return;
  }
  // PC still points at the start of the instruction here; RunRoutine moves it only before
  // execution.
  const int32_t at = r.pc + offset;
  auto memory = [&d](int address) {
    d.kind = kOperandMemory;
    d.value = static_cast<uint16_t>(address);  // address sums wrap at 64 KB
  };
  switch (type) {
    // The displacement byte is signed: with IX = 0002, FC means -4 and the address becomes FFFE.
    case kIxDisp: memory(r.ix + static_cast<int8_t>(bus_.ReadByte(at, kAccessFetch))); return;
    case kIyDisp: memory(r.iy + static_cast<int8_t>(bus_.ReadByte(at, kAccessFetch))); return;
    case kSpDisp: memory(r.sp + static_cast<int8_t>(bus_.ReadByte(at, kAccessFetch))); return;
    case kBrAddr: memory(r.br * 256 + bus_.ReadByte(at, kAccessFetch)); return;
    case kAbs16: memory(bus_.ReadWord(at, kAccessFetch)); return;
    case kIndIX: memory(r.ix); return;
    case kIndIY: memory(r.iy); return;
    case kIndHL: memory(r.l | r.h << 8); return;
    case kIxL: memory(r.ix + static_cast<int8_t>(r.l)); return;
    case kIyL: memory(r.iy + static_cast<int8_t>(r.l)); return;
    case kImm8:
      d.kind = kOperandImmediate;
      d.value = bus_.ReadByte(at, kAccessFetch);
      return;
    case kImm16:
      d.kind = kOperandImmediate;
      d.word_flag = 1;
      d.value = bus_.ReadWord(at, kAccessFetch);
      return;
    default:  // kNoOperand: the value is left as it was
      d.kind = kOperandNone;
      return;
  }
}

uint8_t Cpu::GetOperandByte(const OperandDescriptor& d) {
  // The flag is tested before the kind, so even an empty operand throws when it is marked as a
  // word.
  if (d.word_flag) throw EmulationError("GetOperandByte called on word operand");
  switch (d.kind) {
    case kOperandNone: return 0;
    case kOperandImmediate: return static_cast<uint8_t>(d.value);
    case kOperandRegister:
      if (d.value >= kRegisterFileSize) BadDescriptor();
      return RegisterBytes()[d.value];
    case kOperandMemory: return bus_.ReadByte(d.value, kAccessRead);
  }
  BadDescriptor();
}

void Cpu::SetOperandByte(const OperandDescriptor& d, uint8_t value) {
  if (d.word_flag) throw EmulationError("SetOperandByte called on word operand");
  switch (d.kind) {
    case kOperandNone: return;
    case kOperandImmediate: throw EmulationError("Can not set imediate value");
    case kOperandRegister:
      if (d.value >= kRegisterFileSize) BadDescriptor();
      RegisterBytes()[d.value] = value;
      return;
    case kOperandMemory: bus_.WriteByte(d.value, value, kAccessWrite); return;
  }
  BadDescriptor();
}

// Unlike the byte accessors this one ignores word_flag, so conditions and trap numbers, stored
// with flag 0, can be read through it.
uint16_t Cpu::GetOperandWord(const OperandDescriptor& d) {
  switch (d.kind) {
    case kOperandNone: return 0;
    case kOperandImmediate: return d.value;
    case kOperandRegister: {
      // The value counts words here, so the limit is half the file.
      if (d.value >= kRegisterFileSize / 2) BadDescriptor();
      const uint8_t* bytes = RegisterBytes() + 2 * d.value;
      return static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
    }
    case kOperandMemory: return bus_.ReadWord(d.value, kAccessRead);
  }
  BadDescriptor();
}

void Cpu::SetOperandWord(const OperandDescriptor& d, uint16_t value) {
  switch (d.kind) {
    case kOperandNone: return;
    case kOperandImmediate: throw EmulationError("Can not set imediate value");
    case kOperandRegister: {
      if (d.value >= kRegisterFileSize / 2) BadDescriptor();
      uint8_t* bytes = RegisterBytes() + 2 * d.value;
      // Low byte first: 1234 written to HL, index 1, puts 34 in byte 2 (L) and 12 in byte 3 (H).
      bytes[0] = static_cast<uint8_t>(value);
      bytes[1] = static_cast<uint8_t>(value >> 8);
      return;
    }
    case kOperandMemory: bus_.WriteWord(d.value, value, kAccessWrite); return;
  }
  BadDescriptor();
}

}  // namespace orvane
