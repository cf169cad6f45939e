// The S1C88 instruction forms as this emulator executes them: 768 entries, 256
// for the plain opcodes and 256 each after the prefix bytes CE and CF.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace orvane {

class Messages;

// Operation numbers: index into the names and into the execution routines.
enum Operation : uint8_t {
  kAdd = 0, kAdc = 1, kSub = 2, kSbc = 3, kAnd = 4, kOr = 5, kXor = 6, kCp = 7, kBit = 8,
  kInc = 9, kDec = 10, kMlt = 11, kDiv = 12, kCpl = 13, kNeg = 14, kLd = 15, kEx = 16,
  kSwap = 17, kRl = 18, kRlc = 19, kRr = 20, kRrc = 21, kSla = 22, kSll = 23, kSra = 24,
  kSrl = 25, kPack = 26, kUpck = 27, kSep = 28, kAddw = 29, kAdcw = 30, kSubw = 31,
  kSbcw = 32, kCpw = 33, kIncw = 34, kDecw = 35, kLdw = 36, kExw = 37, kPush = 38,
  kPushw = 39, kPop = 40, kPopw = 41, kPushAll = 42, kPopAll = 43, kPushAle = 44,
  kPopAle = 45, kJrs = 46, kJrl = 47, kJp = 48, kDjr = 49, kCars = 50, kCarl = 51,
  kCall = 52, kRet = 53, kRete = 54, kRets = 55, kInt = 56, kNop = 57, kHalt = 58,
  kSlp = 59, kBad = 60, kTrap = 61,
};
inline constexpr int kOperationCount = 62;

// Operand types; the name of each is its text in disassembly.
enum OperandType : uint8_t {
  kIxDisp = 0, kIyDisp, kSpDisp, kImm8, kBrAddr, kImm16, kAbs16, kNoOperand,
  kRegA, kRegB, kRegH, kRegL, kRegBA, kRegHL, kRegIX, kRegIY, kRegSP, kRegBR, kRegNB,
  kRegEP, kRegXP, kRegYP, kRegSC, kRegIP, kRegPC, kIndIX, kIndIY, kIndHL, kIxL, kIyL,
  kCondZ, kCondC, kCondV, kCondM, kCondNZ, kCondNC, kCondNV, kCondP, kCondLT, kCondLE,
  kCondGT, kCondGE, kCondF0, kCondF1, kCondF2, kCondF3, kCondNF0, kCondNF1, kCondNF2,
  kCondNF3,
};
inline constexpr int kOperandTypeCount = 50;

struct InstructionEntry {
  int32_t size;     // bytes, prefix included (1-4)
  int32_t cycles;   // machine cycles; the instruction takes 2 x cycles CPU clocks
  uint8_t operation;
  uint8_t operand_type1;
  uint8_t operand_type2;
  int32_t operand1_offset;  // position of operand 1's bytes, filled by validation
  int32_t operand2_offset;
};

inline constexpr int kInstructionCount = 768;
using InstructionTable = std::array<InstructionEntry, kInstructionCount>;

// The table as written, offsets not yet computed.
const InstructionTable& InstructionTableSource();

// Name of an operation (0-61); "?" for anything else.
const char* OperationName(int operation);
// Name of an operand type (0-49); "" for type 7 and anything unknown.
const char* OperandTypeName(int type);
// Bytes an operand type occupies in the instruction.
int OperandTypeBytes(int type);

// "ADD A, [HL]"-like description used in the validation message.
std::string InstructionDescription(const InstructionEntry& entry);

// Fills in the operand offsets of every entry and reports each entry whose
// size differs from its operands; the entry keeps its size.
void ValidateInstructionTable(InstructionTable& table, Messages& messages);

// Table index of the opcode bytes b0, b1 (b1 only read after CE or CF).
inline int TableIndexOf(uint8_t b0, uint8_t b1) {
  if (b0 == 0xCE) return 256 + b1;
  if (b0 == 0xCF) return 512 + b1;
  return b0;
}

}  // namespace orvane
