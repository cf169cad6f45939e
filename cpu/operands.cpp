// Operand descriptors: resolved once at decode, read and written through four
// accessors so that one routine serves every addressing form.
#include "core/emulation_error.h"
#include "cpu/cpu.h"

namespace orvane {

namespace {

[[noreturn]] void BadDescriptor() {
  throw EmulationError("Invalid operand descriptor");
}

}  // namespace

void Cpu::ResolveOperand(OperandDescriptor& d, int type, int offset) {
  RegisterFile& r = state_.cpu.regs;
  const int32_t at = r.pc + offset;
  auto fetch_byte = [&] { return bus_.ReadByte(at, kAccessFetch); };
  auto memory = [&d](int address) {
    d.kind = kOperandMemory;
    d.value = static_cast<uint16_t>(address);
  };
  auto reg = [&d](int position, uint8_t word) {
    d.kind = kOperandRegister;
    d.word_flag = word;
    d.value = static_cast<uint16_t>(position);
  };
  auto immediate = [&d](int value) {
    d.kind = kOperandImmediate;
    d.value = static_cast<uint16_t>(value);
  };
  const uint8_t sc = r.sc;
  const bool z = sc & kFlagZ, c = sc & kFlagC, v = sc & kFlagV, n = sc & kFlagN;
  d.word_flag = 0;
  switch (type) {
    case kIxDisp: memory(r.ix + static_cast<int8_t>(fetch_byte())); return;
    case kIyDisp: memory(r.iy + static_cast<int8_t>(fetch_byte())); return;
    case kSpDisp: memory(r.sp + static_cast<int8_t>(fetch_byte())); return;
    case kImm8: immediate(fetch_byte()); return;
    case kBrAddr: memory(r.br * 256 + fetch_byte()); return;
    case kImm16:
      immediate(bus_.ReadWord(at, kAccessFetch));
      d.word_flag = 1;
      return;
    case kAbs16: memory(bus_.ReadWord(at, kAccessFetch)); return;
    case kNoOperand: d.kind = kOperandNone; return;  // value left as it was
    case kIndIX: memory(r.ix); return;
    case kIndIY: memory(r.iy); return;
    case kIndHL: memory(r.l | r.h << 8); return;
    case kIxL: memory(r.ix + static_cast<int8_t>(r.l)); return;
    case kIyL: memory(r.iy + static_cast<int8_t>(r.l)); return;
    case kCondZ: immediate(z); return;
    case kCondC: immediate(c); return;
    case kCondV: immediate(v); return;
    case kCondM: immediate(n); return;
    case kCondNZ: immediate(!z); return;
    case kCondNC: immediate(!c); return;
    case kCondNV: immediate(!v); return;
    case kCondP: immediate(!n); return;
    case kCondLT: immediate(n != v); return;
    case kCondLE: immediate(z || (n != v)); return;
    case kCondGT: immediate(!(z || (n != v))); return;
    case kCondGE: immediate(n == v); return;
    case kCondF0: case kCondF1: case kCondF2: case kCondF3:
      immediate((r.cc >> (type - kCondF0)) & 1);
      return;
    case kCondNF0: case kCondNF1: case kCondNF2: case kCondNF3:
      immediate(!((r.cc >> (type - kCondNF0)) & 1));
      return;
    // Byte registers by their position in the register file.
    case kRegA: reg(0, 0); return;
    case kRegB: reg(1, 0); return;
    case kRegL: reg(2, 0); return;
    case kRegH: reg(3, 0); return;
    case kRegXP: reg(4, 0); return;
    case kRegYP: reg(5, 0); return;
    case kRegBR: reg(14, 0); return;
    case kRegNB: reg(15, 0); return;
    case kRegEP: reg(17, 0); return;
    case kRegSC: reg(18, 0); return;
    // Word registers by their word index.
    case kRegBA: reg(0, 1); return;
    case kRegHL: reg(1, 1); return;
    case kRegIP: reg(2, 1); return;
    case kRegIX: reg(3, 1); return;
    case kRegIY: reg(4, 1); return;
    case kRegPC: reg(5, 1); return;
    case kRegSP: reg(6, 1); return;
    default:
      break;
  }
  throw EmulationError("Internal Error: Unknown operand type");
}

uint8_t Cpu::GetOperandByte(const OperandDescriptor& d) {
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

uint16_t Cpu::GetOperandWord(const OperandDescriptor& d) {
  switch (d.kind) {
    case kOperandNone: return 0;
    case kOperandImmediate: return d.value;
    case kOperandRegister: {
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
      bytes[0] = static_cast<uint8_t>(value);
      bytes[1] = static_cast<uint8_t>(value >> 8);
      return;
    }
    case kOperandMemory: bus_.WriteWord(d.value, value, kAccessWrite); return;
  }
  BadDescriptor();
}

}  // namespace orvane
