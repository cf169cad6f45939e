// The execution routines, one per operation number, run on the last clock of
// an instruction after PC has moved past it.
#include <string>

#include "core/emulation_error.h"
#include "cpu/arithmetic.h"
#include "cpu/cpu.h"

namespace orvane {

namespace {

// Carries out one decoded instruction on the registers, the flags in SC and the bus. Execute picks
// the case by operation number and either does the work in place or hands it to a helper for a
// group of operations; both reach operands through the descriptors resolved at decode. PC has
// already moved past the instruction, so a call can push it as the return address and a relative
// branch counts from it. Interrupt entry comes through here too, as the operation kTrap.
int Sx8(int x) { return static_cast<int8_t>(x); }

}  // namespace

// Sets the flags and returns the result; storing it is up to the caller, which lets CP drop it.
// For a subtraction carry_in is the borrow. With modes_allowed false the D and U flags have no
// effect.
uint8_t Cpu::AluAddSub(uint8_t a, uint8_t b, bool add, int carry_in, bool modes_allowed) {
  const bool dec = modes_allowed && Flag(kFlagD);
  const bool unp = modes_allowed && Flag(kFlagU);
  if (!dec && !unp) {
    uint8_t& sc = state_.cpu.regs.sc;
    const Flagged<uint8_t> sum = AddSub<uint8_t>(a, b, static_cast<unsigned>(carry_in), add);
    sc = WithArithmeticFlags(sc, sum.flags);
    return sum.value;
  }
  // The decimal and unpacked modes.
  int s, u;
  // Carry or borrow out of the low digit; it becomes C in unpacked mode.
  bool h = false;
  if (add) {
    // Two sums run side by side: s on signed operands decides V, u on unsigned ones gives the
    // result and the other flags. Each correction must go to both.
    s = Sx8(a) + Sx8(b) + carry_in;
    u = a + b + carry_in;
    if (dec) {
      // The low digit is corrected when the digits and the carry exceed 9,
      // so that 09 + 09 gives 18; the high digit whenever the sum passes 9F.
      if ((a & 0x0F) + (b & 0x0F) + carry_in > 9) {
        s += 6;
        u += 6;
        h = true;
      }
      // 99 + 01 is 9A, the low digit makes it A0, and this step makes it 100: result 00 with C
      // set.
      if (u > 0x9F) {
        s += 0x60;
        u += 0x60;
      }
    }
  } else {
    s = Sx8(a) - Sx8(b) - carry_in;
    u = a - b - carry_in;
    if (dec) {
      if ((b & 0x0F) + carry_in > (a & 0x0F)) {
        s -= 6;
        u -= 6;
        h = true;
      }
      // As unsigned, a negative difference has bit 8 set, which reads as the borrow. 10 - 20 gives
      // -10 hex, low byte F0; taking off 60 leaves 90 with C set, the decimal answer with a
      // borrow.
      const unsigned bits = static_cast<unsigned>(u);
      if ((bits & 0xF0) > 0x90 || (bits & 0x100)) {
        s -= 0x60;
        u -= 0x60;
      }
    }
  }
  const unsigned bits = static_cast<unsigned>(u);
  if (unp) {
    // Without decimal mode the carry is the one out of the low digit.
    if (!dec) {
      h = add ? (a & 0x0F) + (b & 0x0F) + carry_in > 0x0F
              : (b & 0x0F) + carry_in > (a & 0x0F);
    }
    // Only the low digit counts in unpacked mode: 08 + 09 with U alone gives 11, so the result is
    // 01 and C is set because 8 + 9 passes 0F.
    SetFlag(kFlagZ, (bits & 0x0F) == 0);
    SetFlag(kFlagN, bits & 0x08);
    SetFlag(kFlagV, s > 7 || s < -8);
    SetFlag(kFlagC, h);
  } else {
    SetFlag(kFlagZ, (bits & 0xFF) == 0);
    SetFlag(kFlagC, bits & 0x100);
    SetFlag(kFlagV, s > 127 || s < -128);
    SetFlag(kFlagN, bits & 0x80);
  }
  // Must follow both branches above, since each of them has just set V and N.
  if (dec) {
    SetFlag(kFlagV, false);
    SetFlag(kFlagN, false);
  }
  return static_cast<uint8_t>(unp ? bits & 0x0F : bits & 0xFF);
}

// The stack grows down and SP names the last byte pushed, so SP moves before the write. It wraps
// from 0000 to FFFF.
void Cpu::PushByte(uint8_t v) {
  uint16_t& sp = state_.cpu.regs.sp;
  sp = static_cast<uint16_t>(sp - 1);
  bus_.WriteByte(sp, v, kAccessWrite);
}

void Cpu::PushWord(uint16_t v) {
  uint16_t& sp = state_.cpu.regs.sp;
  sp = static_cast<uint16_t>(sp - 2);
  bus_.WriteWord(sp, v, kAccessWrite);
}

uint8_t Cpu::PopByte() {
  uint16_t& sp = state_.cpu.regs.sp;
  // Reads first and moves SP after, the reverse of PushByte.
  uint8_t v = bus_.ReadByte(sp, kAccessRead);
  sp = static_cast<uint16_t>(sp + 1);
  return v;
}

uint16_t Cpu::PopWord() {
  uint16_t& sp = state_.cpu.regs.sp;
  uint16_t v = bus_.ReadWord(sp, kAccessRead);
  sp = static_cast<uint16_t>(sp + 2);
  return v;
}

void Cpu::ExecuteBitwise(int operation) {
  CpuState& c = state_.cpu;
  uint8_t a = GetOperandByte(c.operand1);
  // CPL has a single source, so operand 2 is not read.
  uint8_t b = operation == kCpl ? 0 : GetOperandByte(c.operand2);
  uint8_t r;
  switch (operation) {
    case kAnd: case kBit: r = a & b; break;
    case kOr: r = a | b; break;
    case kXor: r = a ^ b; break;
    default: r = static_cast<uint8_t>(~a); break;  // CPL
  }
  SetFlag(kFlagZ, r == 0);
  SetFlag(kFlagN, r & 0x80);
  // BIT is an AND that keeps only the flags. C and V are not changed by this group.
  if (operation != kBit) SetOperandByte(c.operand1, r);
}

void Cpu::ExecuteShift(int operation) {
  CpuState& c = state_.cpu;
  const uint8_t v = GetOperandByte(c.operand1);
  const bool bit7 = v & 0x80, bit6 = v & 0x40, bit0 = v & 0x01;
  uint8_t r;
  bool carry;
  switch (operation) {
    // RL and RR rotate through C, RLC and RRC within the byte: 80 with C clear becomes 00 by RL
    // but 01 by RLC, and both leave C set.
    case kRl: r = static_cast<uint8_t>(v << 1 | Flag(kFlagC)); carry = bit7; break;
    case kRlc: r = static_cast<uint8_t>(v << 1 | bit7); carry = bit7; break;
    case kRr: r = static_cast<uint8_t>(Flag(kFlagC) << 7 | v >> 1); carry = bit0; break;
    case kRrc: r = static_cast<uint8_t>(bit0 << 7 | v >> 1); carry = bit0; break;
    case kSla: case kSll: r = static_cast<uint8_t>(v << 1); carry = bit7; break;
    // Bit 7 is kept as the sign: 81 becomes C0 with C set.
    case kSra: r = static_cast<uint8_t>((v >> 1) | (v & 0x80)); carry = bit0; break;
    default: r = v >> 1; carry = bit0; break;  // SRL
  }
  // C may change only now, because RL and RR have taken its old value into the result.
  SetFlag(kFlagC, carry);
  SetFlag(kFlagZ, r == 0);
  SetFlag(kFlagN, r & 0x80);
  // V tells that the shift changed the sign, as when 40 becomes 80. Shifts other than SLA and SRA
  // leave V alone.
  if (operation == kSla) SetFlag(kFlagV, bit7 != bit6);
  if (operation == kSra) SetFlag(kFlagV, false);
  SetOperandByte(c.operand1, r);
}

void Cpu::ExecuteWordArithmetic(int operation) {
  CpuState& c = state_.cpu;
  const uint16_t a = GetOperandWord(c.operand1);
  const uint16_t b = GetOperandWord(c.operand2);
  // Whatever is not ADDW or ADCW subtracts, CPW included. The D and U flags are not consulted for
  // words.
  const bool add = operation == kAddw || operation == kAdcw;
  const unsigned cin = (operation == kAdcw || operation == kSbcw) ? Flag(kFlagC) : 0;
  const Flagged<uint16_t> sum = AddSub<uint16_t>(a, b, cin, add);
  c.regs.sc = WithArithmeticFlags(c.regs.sc, sum.flags);
  if (operation != kCpw) SetOperandWord(c.operand1, sum.value);
}

void Cpu::ExecuteRelativeBranch(int operation) {
  CpuState& c = state_.cpu;
  RegisterFile& r = c.regs;
  // With two operands the first is the condition and the second the displacement; a lone operand
  // is the displacement.
  const bool conditional = c.operand2.kind != kOperandNone;
  // A branch not taken leaves the stack, PC and CB as they were.
  if (conditional && GetOperandWord(c.operand1) == 0) return;
  const OperandDescriptor& disp = conditional ? c.operand2 : c.operand1;
  const bool long_form = operation == kJrl || operation == kCarl;
  const uint16_t displacement = GetOperandWord(disp);
  // The push must come before PC changes, as PC still holds the return address.
  if (operation == kCars || operation == kCarl) PushWord(r.pc);
  r.pc = RelativeTarget(r.pc, displacement, long_form);
  // Only the long forms load CB from NB; a short branch or call keeps the current CB.
  if (long_form) r.cb = r.nb;
}

void Cpu::ExecuteDivide() {
  RegisterFile& r = state_.cpu.regs;
  // HL and the flags stay as they are. Priority 4 sets the vector's bit in all four pending words,
  // so no interrupt level holds it back at the next boundary.
  if (r.a == 0) {
    RequestInterrupt(state_.cpu, 1, 4);  // the division-by-zero exception
    return;
  }
  const unsigned hl = r.l | r.h << 8;
  const unsigned q = hl / r.a, rem = hl % r.a;
  // A quotient that does not fit in L is reported by flags alone, and HL keeps the dividend.
  // Otherwise 1000 / 7 puts 142 in L and the remainder 6 in H.
  if (q > 255) {
    SetFlag(kFlagV, true);
    SetFlag(kFlagZ, false);
    SetFlag(kFlagN, true);
  } else {
    SetFlag(kFlagV, false);
    SetFlag(kFlagZ, q == 0);
    SetFlag(kFlagN, q & 0x80);
    r.l = static_cast<uint8_t>(q);
    r.h = static_cast<uint8_t>(rem);
  }
  SetFlag(kFlagC, false);
}

// Pushes the return frame (SC at SP, PC above it) and jumps through a vector.
void Cpu::EnterVector(uint16_t vector_address, uint8_t kind) {
  RegisterFile& r = state_.cpu.regs;
  // Room for the whole frame is made at once: one byte for SC and two for PC.
  r.sp = static_cast<uint16_t>(r.sp - 3);
  // SP + 1 is formed without wrapping: at SP = FFFF the bus refuses it.
  bus_.WriteWord(r.sp + 1, r.pc, kAccessWrite);
  bus_.WriteByte(r.sp, r.sc, kAccessWrite);
  r.pc = bus_.ReadWord(vector_address, kind);
  r.cb = r.nb;
}

// Each handled operation returns or throws inside the switch, so the throw at the end is reached
// only by a number with no case.
void Cpu::Execute(int operation) {
  CpuState& c = state_.cpu;
  RegisterFile& r = c.regs;
  OperandDescriptor& op1 = c.operand1;
  OperandDescriptor& op2 = c.operand2;
  switch (operation) {
    case kAdd: case kAdc: case kSub: case kSbc: {
      const bool add = operation == kAdd || operation == kAdc;
      const int cin = (operation == kAdc || operation == kSbc) ? Flag(kFlagC) : 0;
      // Both operands and the carry are taken before AluAddSub rewrites the flags.
      uint8_t a = GetOperandByte(op1), b = GetOperandByte(op2);
      SetOperandByte(op1, AluAddSub(a, b, add, cin, true));
      return;
    }
    case kAnd: case kOr: case kXor: case kBit: case kCpl:
      ExecuteBitwise(operation);
      return;
    case kCp: {
      uint8_t a = GetOperandByte(op1), b = GetOperandByte(op2);
      // A subtraction for its flags only, binary even when D or U is set.
      AluAddSub(a, b, false, 0, false);
      return;
    }
    case kInc: case kDec: {
      uint8_t v = static_cast<uint8_t>(GetOperandByte(op1) + (operation == kInc ? 1 : -1));
      SetOperandByte(op1, v);
      // Z is the only flag that INC and DEC change.
      SetFlag(kFlagZ, v == 0);
      return;
    }
    case kMlt: {
      // The largest product, FF * FF = FE01, fits in 16 bits, so V and C are simply cleared.
      uint16_t hl = static_cast<uint16_t>(r.l * r.a);
      r.l = static_cast<uint8_t>(hl);
      r.h = static_cast<uint8_t>(hl >> 8);
      SetFlag(kFlagZ, hl == 0);
      SetFlag(kFlagN, hl & 0x8000);
      SetFlag(kFlagV, false);
      SetFlag(kFlagC, false);
      return;
    }
    case kDiv: ExecuteDivide(); return;
    // Subtracting from 0 with the modes in force makes this a ten's complement in decimal mode: 01
    // becomes 99.
    case kNeg: SetOperandByte(op1, AluAddSub(0, GetOperandByte(op1), false, 0, true)); return;
    case kLd: SetOperandByte(op1, GetOperandByte(op2)); return;
    case kEx: {
      // Both sides are read before either is written, or one value would be lost.
      uint8_t x = GetOperandByte(op2), y = GetOperandByte(op1);
      SetOperandByte(op1, x);
      SetOperandByte(op2, y);
      return;
    }
    case kSwap: {
      uint8_t v = GetOperandByte(op1);
      SetOperandByte(op1, static_cast<uint8_t>(v << 4 | v >> 4));
      return;
    }
    case kRl: case kRlc: case kRr: case kRrc: case kSla: case kSll: case kSra: case kSrl:
      ExecuteShift(operation);
      return;
    // The low digits of B and A join in A: B = 03 and A = 07 give 37. UPCK takes them apart again.
    case kPack: r.a = static_cast<uint8_t>((r.a & 0x0F) | r.b << 4); return;
    case kUpck:
      // B must take the high digit before A is masked.
      r.b = r.a >> 4;
      r.a &= 0x0F;
      return;
    // Extends the sign of A through B, so that BA holds the same signed value.
    case kSep: r.b = (r.a & 0x80) ? 0xFF : 0x00; return;
    case kAddw: case kAdcw: case kSubw: case kSbcw: case kCpw:
      ExecuteWordArithmetic(operation);
      return;
    case kIncw: case kDecw: {
      uint16_t v = static_cast<uint16_t>(GetOperandWord(op1) + (operation == kIncw ? 1 : -1));
      SetOperandWord(op1, v);
      SetFlag(kFlagZ, v == 0);
      return;
    }
    case kLdw: SetOperandWord(op1, GetOperandWord(op2)); return;
    case kExw: {
      uint16_t x = GetOperandWord(op2), y = GetOperandWord(op1);
      SetOperandWord(op1, x);
      SetOperandWord(op2, y);
      return;
    }
    case kPush: PushByte(GetOperandByte(op1)); return;
    case kPushw: PushWord(GetOperandWord(op1)); return;
    case kPop: SetOperandByte(op1, PopByte()); return;
    case kPopw: SetOperandWord(op1, PopWord()); return;
    // PUSH ALL stores 9 bytes and PUSH ALE 12. The pops below must mirror this order exactly.
    case kPushAll: case kPushAle:
      PushWord(static_cast<uint16_t>(r.a | r.b << 8));
      PushWord(static_cast<uint16_t>(r.l | r.h << 8));
      PushWord(r.ix);
      PushWord(r.iy);
      PushByte(r.br);
      if (operation == kPushAle) {
        PushByte(r.ep);
        PushWord(static_cast<uint16_t>(r.xp | r.yp << 8));
      }
      return;
    case kPopAll: case kPopAle: {
      // EP, XP and YP were pushed last, so they come off first.
      if (operation == kPopAle) {
        uint16_t ip = PopWord();
        r.xp = static_cast<uint8_t>(ip);
        r.yp = static_cast<uint8_t>(ip >> 8);
        r.ep = PopByte();
      }
      r.br = PopByte();
      r.iy = PopWord();
      r.ix = PopWord();
      uint16_t hl = PopWord();
      r.l = static_cast<uint8_t>(hl);
      r.h = static_cast<uint8_t>(hl >> 8);
      uint16_t ba = PopWord();
      r.a = static_cast<uint8_t>(ba);
      r.b = static_cast<uint8_t>(ba >> 8);
      return;
    }
    case kJrs: case kJrl: case kCars: case kCarl:
      ExecuteRelativeBranch(operation);
      return;
    case kJp:
      // JP HL names a register; JP nn jumps through the vector stored at 00nn.
      r.pc = op1.kind == kOperandRegister ? GetOperandWord(op1)
                                          : bus_.ReadWord(GetOperandWord(op1), kAccessRead);
      return;
    case kDjr:
      // The displacement is read only when DjrCount returns true.
      if (DjrCount(r)) r.pc = RelativeTarget(r.pc, GetOperandByte(op2), false);
      return;
    case kCall: {
      PushWord(r.pc);
      r.pc = GetOperandWord(op1);
      r.cb = r.nb;
      return;
    }
    case kRet: r.pc = PopWord(); return;
    case kRete:
      // Unwinds the frame of EnterVector. Restoring SC also brings back the interrupt level from
      // before the entry.
      r.sc = bus_.ReadByte(r.sp, kAccessRead);
      r.pc = bus_.ReadWord(r.sp + 1, kAccessRead);
      r.sp = static_cast<uint16_t>(r.sp + 3);
      return;
    // Resumes two bytes past the pushed return address.
    case kRets: r.pc = static_cast<uint16_t>(PopWord() + 2); return;
    // The operand is the address of the vector itself, while kTrap below gets a vector number and
    // doubles it: vector 5 is read at 000A.
    case kInt: EnterVector(GetOperandWord(op1), kAccessRead); return;
    case kNop: return;
    case kHalt: case kSlp: c.halted = 1; return;
    case kBad: throw EmulationError("Invalid opcode executed");
    // Boundary supplies the vector in operand 1 and the index of the pending word in operand 2.
    // Its instruction size is 0, so the PC pushed is that of the instruction that was due next.
    case kTrap: {
      const int v = GetOperandWord(op1) & 0xFF;
      const int k = GetOperandWord(op2);
      EnterVector(static_cast<uint16_t>(2 * v), kAccessFetch);
      // Word k holds requests of priority above k, so one found there has priority k + 1. Raising
      // the level to that number, at most 3, keeps equal and lower priorities waiting: k = 1 gives
      // level 2, which lets in only 3 and 4.
      const int level = k >= 3 ? 3 : k + 1;
      // Done after EnterVector, so that the SC on the stack still has the old level.
      r.sc = static_cast<uint8_t>((r.sc & ~kInterruptLevelMask) | level << 6);
      return;
    }
    default:
      break;
  }
  throw EmulationError("Invalid operation number " + std::to_string(operation));
}

}  // namespace orvane
