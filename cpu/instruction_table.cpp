#include "cpu/instruction_table.h"

#include <cstring>

#include "platform/messages.h"

namespace orvane {

namespace {

const char* const kOperationNames[kOperationCount] = {
    "ADD",  "ADC",   "SUB",    "SBC",  "AND",      "OR",      "XOR",      "CP",
    "BIT",  "INC",   "DEC",    "MLT",  "DIV",      "CPL",     "NEG",      "LD",
    "EX",   "SWAP",  "RL",     "RLC",  "RR",       "RRC",     "SLA",      "SLL",
    "SRA",  "SRL",   "PACK",   "UPCK", "SEP",      "ADDw",    "ADCw",     "SUBw",
    "SBCw", "CPw",   "INCw",   "DECw", "LDw",      "EXw",     "PUSH",     "PUSHw",
    "POP",  "POPw",  "PUSH_ALL", "POP_ALL", "PUSH_ALE", "POP_ALE", "JRS", "JRL",
    "JP",   "DJR",   "CARS",   "CARL", "CALL",     "RET",     "RETE",     "RETS",
    "INT",  "NOP",   "HALT",   "SLP",  "BAD",      "TRAP",
};

const char* const kOperandTypeNames[kOperandTypeCount] = {
    "[IX+nn]", "[IY+nn]", "[SP+nn]", "nn",     "[BR:nn]", "nnnn",   "[nnnn]", "",
    "A",       "B",       "H",       "L",      "BA",      "HL",     "IX",     "IY",
    "SP",      "BR",      "NB",      "EP",     "XP",      "YP",     "SC",     "IP",
    "PC",      "[IX]",    "[IY]",    "[HL]",   "[IX+L]",  "[IY+L]", "Z",      "C",
    "V",       "M",       "NZ",      "NC",     "NV",      "P",      "LT",     "LE",
    "GT",      "GE",      "F0",      "F1",     "F2",      "F3",     "NF0",    "NF1",
    "NF2",     "NF3",
};

// size, cycles, operation, operand type 1, operand type 2, offsets (computed).
const InstructionTable kSource = {{
    {1, 2, kAdd, kRegA, kRegA, 0, 0},  // 000 ADD A,A
    {1, 2, kAdd, kRegA, kRegB, 0, 0},  // 001 ADD A,B
    {2, 2, kAdd, kRegA, kImm8, 0, 0},  // 002 ADD A,nn
    {1, 2, kAdd, kRegA, kIndHL, 0, 0},  // 003 ADD A,[HL]
    {2, 3, kAdd, kRegA, kBrAddr, 0, 0},  // 004 ADD A,[BR:nn]
    {3, 4, kAdd, kRegA, kAbs16, 0, 0},  // 005 ADD A,[nnnn]
    {1, 2, kAdd, kRegA, kIndIX, 0, 0},  // 006 ADD A,[IX]
    {1, 2, kAdd, kRegA, kIndIY, 0, 0},  // 007 ADD A,[IY]
    {1, 2, kAdc, kRegA, kRegA, 0, 0},  // 008 ADC A,A
    {1, 2, kAdc, kRegA, kRegB, 0, 0},  // 009 ADC A,B
    {2, 2, kAdc, kRegA, kImm8, 0, 0},  // 00A ADC A,nn
    {1, 2, kAdc, kRegA, kIndHL, 0, 0},  // 00B ADC A,[HL]
    {2, 3, kAdc, kRegA, kBrAddr, 0, 0},  // 00C ADC A,[BR:nn]
    {3, 4, kAdc, kRegA, kAbs16, 0, 0},  // 00D ADC A,[nnnn]
    {1, 2, kAdc, kRegA, kIndIX, 0, 0},  // 00E ADC A,[IX]
    {1, 2, kAdc, kRegA, kIndIY, 0, 0},  // 00F ADC A,[IY]
    {1, 2, kSub, kRegA, kRegA, 0, 0},  // 010 SUB A,A
    {1, 2, kSub, kRegA, kRegB, 0, 0},  // 011 SUB A,B
    {2, 2, kSub, kRegA, kImm8, 0, 0},  // 012 SUB A,nn
    {1, 2, kSub, kRegA, kIndHL, 0, 0},  // 013 SUB A,[HL]
    {2, 3, kSub, kRegA, kBrAddr, 0, 0},  // 014 SUB A,[BR:nn]
    {3, 4, kSub, kRegA, kAbs16, 0, 0},  // 015 SUB A,[nnnn]
    {1, 2, kSub, kRegA, kIndIX, 0, 0},  // 016 SUB A,[IX]
    {1, 2, kSub, kRegA, kIndIY, 0, 0},  // 017 SUB A,[IY]
    {1, 2, kSbc, kRegA, kRegA, 0, 0},  // 018 SBC A,A
    {1, 2, kSbc, kRegA, kRegB, 0, 0},  // 019 SBC A,B
    {2, 2, kSbc, kRegA, kImm8, 0, 0},  // 01A SBC A,nn
    {1, 2, kSbc, kRegA, kIndHL, 0, 0},  // 01B SBC A,[HL]
    {2, 3, kSbc, kRegA, kBrAddr, 0, 0},  // 01C SBC A,[BR:nn]
    {3, 4, kSbc, kRegA, kAbs16, 0, 0},  // 01D SBC A,[nnnn]
    {1, 2, kSbc, kRegA, kIndIX, 0, 0},  // 01E SBC A,[IX]
    {1, 2, kSbc, kRegA, kIndIY, 0, 0},  // 01F SBC A,[IY]
    {1, 2, kAnd, kRegA, kRegA, 0, 0},  // 020 AND A,A
    {1, 2, kAnd, kRegA, kRegB, 0, 0},  // 021 AND A,B
    {2, 2, kAnd, kRegA, kImm8, 0, 0},  // 022 AND A,nn
    {1, 2, kAnd, kRegA, kIndHL, 0, 0},  // 023 AND A,[HL]
    {2, 3, kAnd, kRegA, kBrAddr, 0, 0},  // 024 AND A,[BR:nn]
    {3, 4, kAnd, kRegA, kAbs16, 0, 0},  // 025 AND A,[nnnn]
    {1, 2, kAnd, kRegA, kIndIX, 0, 0},  // 026 AND A,[IX]
    {1, 2, kAnd, kRegA, kIndIY, 0, 0},  // 027 AND A,[IY]
    {1, 2, kOr, kRegA, kRegA, 0, 0},  // 028 OR A,A
    {1, 2, kOr, kRegA, kRegB, 0, 0},  // 029 OR A,B
    {2, 2, kOr, kRegA, kImm8, 0, 0},  // 02A OR A,nn
    {1, 2, kOr, kRegA, kIndHL, 0, 0},  // 02B OR A,[HL]
    {2, 3, kOr, kRegA, kBrAddr, 0, 0},  // 02C OR A,[BR:nn]
    {3, 4, kOr, kRegA, kAbs16, 0, 0},  // 02D OR A,[nnnn]
    {1, 2, kOr, kRegA, kIndIX, 0, 0},  // 02E OR A,[IX]
    {1, 2, kOr, kRegA, kIndIY, 0, 0},  // 02F OR A,[IY]
    {1, 2, kCp, kRegA, kRegA, 0, 0},  // 030 CP A,A
    {1, 2, kCp, kRegA, kRegB, 0, 0},  // 031 CP A,B
    {2, 2, kCp, kRegA, kImm8, 0, 0},  // 032 CP A,nn
    {1, 2, kCp, kRegA, kIndHL, 0, 0},  // 033 CP A,[HL]
    {2, 3, kCp, kRegA, kBrAddr, 0, 0},  // 034 CP A,[BR:nn]
    {3, 4, kCp, kRegA, kAbs16, 0, 0},  // 035 CP A,[nnnn]
    {1, 2, kCp, kRegA, kIndIX, 0, 0},  // 036 CP A,[IX]
    {1, 2, kCp, kRegA, kIndIY, 0, 0},  // 037 CP A,[IY]
    {1, 2, kXor, kRegA, kRegA, 0, 0},  // 038 XOR A,A
    {1, 2, kXor, kRegA, kRegB, 0, 0},  // 039 XOR A,B
    {2, 2, kXor, kRegA, kImm8, 0, 0},  // 03A XOR A,nn
    {1, 2, kXor, kRegA, kIndHL, 0, 0},  // 03B XOR A,[HL]
    {2, 3, kXor, kRegA, kBrAddr, 0, 0},  // 03C XOR A,[BR:nn]
    {3, 4, kXor, kRegA, kAbs16, 0, 0},  // 03D XOR A,[nnnn]
    {1, 2, kXor, kRegA, kIndIX, 0, 0},  // 03E XOR A,[IX]
    {1, 2, kXor, kRegA, kIndIY, 0, 0},  // 03F XOR A,[IY]
    {1, 1, kLd, kRegA, kRegA, 0, 0},  // 040 LD A,A
    {1, 1, kLd, kRegA, kRegB, 0, 0},  // 041 LD A,B
    {1, 1, kLd, kRegA, kRegL, 0, 0},  // 042 LD A,L
    {1, 1, kLd, kRegA, kRegH, 0, 0},  // 043 LD A,H
    {2, 3, kLd, kRegA, kBrAddr, 0, 0},  // 044 LD A,[BR:nn]
    {1, 2, kLd, kRegA, kIndHL, 0, 0},  // 045 LD A,[HL]
    {1, 2, kLd, kRegA, kIndIX, 0, 0},  // 046 LD A,[IX]
    {1, 2, kLd, kRegA, kIndIY, 0, 0},  // 047 LD A,[IY]
    {1, 1, kLd, kRegB, kRegA, 0, 0},  // 048 LD B,A
    {1, 1, kLd, kRegB, kRegB, 0, 0},  // 049 LD B,B
    {1, 1, kLd, kRegB, kRegL, 0, 0},  // 04A LD B,L
    {1, 1, kLd, kRegB, kRegH, 0, 0},  // 04B LD B,H
    {2, 3, kLd, kRegB, kBrAddr, 0, 0},  // 04C LD B,[BR:nn]
    {1, 2, kLd, kRegB, kIndHL, 0, 0},  // 04D LD B,[HL]
    {1, 2, kLd, kRegB, kIndIX, 0, 0},  // 04E LD B,[IX]
    {1, 2, kLd, kRegB, kIndIY, 0, 0},  // 04F LD B,[IY]
    {1, 1, kLd, kRegL, kRegA, 0, 0},  // 050 LD L,A
    {1, 1, kLd, kRegL, kRegB, 0, 0},  // 051 LD L,B
    {1, 1, kLd, kRegL, kRegL, 0, 0},  // 052 LD L,L
    {1, 1, kLd, kRegL, kRegH, 0, 0},  // 053 LD L,H
    {2, 3, kLd, kRegL, kBrAddr, 0, 0},  // 054 LD L,[BR:nn]
    {1, 2, kLd, kRegL, kIndHL, 0, 0},  // 055 LD L,[HL]
    {1, 2, kLd, kRegL, kIndIX, 0, 0},  // 056 LD L,[IX]
    {1, 2, kLd, kRegL, kIndIY, 0, 0},  // 057 LD L,[IY]
    {1, 1, kLd, kRegH, kRegA, 0, 0},  // 058 LD H,A
    {1, 1, kLd, kRegH, kRegB, 0, 0},  // 059 LD H,B
    {1, 1, kLd, kRegH, kRegL, 0, 0},  // 05A LD H,L
    {1, 1, kLd, kRegH, kRegH, 0, 0},  // 05B LD H,H
    {2, 3, kLd, kRegH, kBrAddr, 0, 0},  // 05C LD H,[BR:nn]
    {1, 2, kLd, kRegH, kIndHL, 0, 0},  // 05D LD H,[HL]
    {1, 2, kLd, kRegH, kIndIX, 0, 0},  // 05E LD H,[IX]
    {1, 2, kLd, kRegH, kIndIY, 0, 0},  // 05F LD H,[IY]
    {1, 2, kLd, kIndIX, kRegA, 0, 0},  // 060 LD [IX],A
    {1, 2, kLd, kIndIX, kRegB, 0, 0},  // 061 LD [IX],B
    {1, 2, kLd, kIndIX, kRegL, 0, 0},  // 062 LD [IX],L
    {1, 2, kLd, kIndIX, kRegH, 0, 0},  // 063 LD [IX],H
    {2, 4, kLd, kIndIX, kBrAddr, 0, 0},  // 064 LD [IX],[BR:nn]
    {1, 3, kLd, kIndIX, kIndHL, 0, 0},  // 065 LD [IX],[HL]
    {1, 3, kLd, kIndIX, kIndIX, 0, 0},  // 066 LD [IX],[IX]
    {1, 3, kLd, kIndIX, kIndIY, 0, 0},  // 067 LD [IX],[IY]
    {1, 2, kLd, kIndHL, kRegA, 0, 0},  // 068 LD [HL],A
    {1, 2, kLd, kIndHL, kRegB, 0, 0},  // 069 LD [HL],B
    {1, 2, kLd, kIndHL, kRegL, 0, 0},  // 06A LD [HL],L
    {1, 2, kLd, kIndHL, kRegH, 0, 0},  // 06B LD [HL],H
    {2, 4, kLd, kIndHL, kBrAddr, 0, 0},  // 06C LD [HL],[BR:nn]
    {1, 3, kLd, kIndHL, kIndHL, 0, 0},  // 06D LD [HL],[HL]
    {1, 3, kLd, kIndHL, kIndIX, 0, 0},  // 06E LD [HL],[IX]
    {1, 3, kLd, kIndHL, kIndIY, 0, 0},  // 06F LD [HL],[IY]
    {1, 2, kLd, kIndIY, kRegA, 0, 0},  // 070 LD [IY],A
    {1, 2, kLd, kIndIY, kRegB, 0, 0},  // 071 LD [IY],B
    {1, 2, kLd, kIndIY, kRegL, 0, 0},  // 072 LD [IY],L
    {1, 2, kLd, kIndIY, kRegH, 0, 0},  // 073 LD [IY],H
    {2, 4, kLd, kIndIY, kBrAddr, 0, 0},  // 074 LD [IY],[BR:nn]
    {1, 3, kLd, kIndIY, kIndHL, 0, 0},  // 075 LD [IY],[HL]
    {1, 3, kLd, kIndIY, kIndIX, 0, 0},  // 076 LD [IY],[IX]
    {1, 3, kLd, kIndIY, kIndIY, 0, 0},  // 077 LD [IY],[IY]
    {2, 3, kLd, kBrAddr, kRegA, 0, 0},  // 078 LD [BR:nn],A
    {2, 3, kLd, kBrAddr, kRegB, 0, 0},  // 079 LD [BR:nn],B
    {2, 3, kLd, kBrAddr, kRegL, 0, 0},  // 07A LD [BR:nn],L
    {2, 3, kLd, kBrAddr, kRegH, 0, 0},  // 07B LD [BR:nn],H
    {1, 2, kBad, kNoOperand, kNoOperand, 0, 0},  // 07C BAD
    {2, 4, kLd, kBrAddr, kIndHL, 0, 0},  // 07D LD [BR:nn],[HL]
    {2, 4, kLd, kBrAddr, kIndIX, 0, 0},  // 07E LD [BR:nn],[IX]
    {2, 4, kLd, kBrAddr, kIndIY, 0, 0},  // 07F LD [BR:nn],[IY]
    {1, 2, kInc, kRegA, kNoOperand, 0, 0},  // 080 INC A
    {1, 2, kInc, kRegB, kNoOperand, 0, 0},  // 081 INC B
    {1, 2, kInc, kRegL, kNoOperand, 0, 0},  // 082 INC L
    {1, 2, kInc, kRegH, kNoOperand, 0, 0},  // 083 INC H
    {1, 2, kInc, kRegBR, kNoOperand, 0, 0},  // 084 INC BR
    {2, 4, kInc, kBrAddr, kNoOperand, 0, 0},  // 085 INC [BR:nn]
    {1, 3, kInc, kIndHL, kNoOperand, 0, 0},  // 086 INC [HL]
    {1, 2, kIncw, kRegSP, kNoOperand, 0, 0},  // 087 INCw SP
    {1, 2, kDec, kRegA, kNoOperand, 0, 0},  // 088 DEC A
    {1, 2, kDec, kRegB, kNoOperand, 0, 0},  // 089 DEC B
    {1, 2, kDec, kRegL, kNoOperand, 0, 0},  // 08A DEC L
    {1, 2, kDec, kRegH, kNoOperand, 0, 0},  // 08B DEC H
    {1, 2, kDec, kRegBR, kNoOperand, 0, 0},  // 08C DEC BR
    {2, 4, kDec, kBrAddr, kNoOperand, 0, 0},  // 08D DEC [BR:nn]
    {1, 3, kDec, kIndHL, kNoOperand, 0, 0},  // 08E DEC [HL]
    {1, 2, kDecw, kRegSP, kNoOperand, 0, 0},  // 08F DECw SP
    {1, 2, kIncw, kRegBA, kNoOperand, 0, 0},  // 090 INCw BA
    {1, 2, kIncw, kRegHL, kNoOperand, 0, 0},  // 091 INCw HL
    {1, 2, kIncw, kRegIX, kNoOperand, 0, 0},  // 092 INCw IX
    {1, 2, kIncw, kRegIY, kNoOperand, 0, 0},  // 093 INCw IY
    {1, 2, kBit, kRegA, kRegB, 0, 0},  // 094 BIT A,B
    {2, 3, kBit, kIndHL, kImm8, 0, 0},  // 095 BIT [HL],nn
    {2, 2, kBit, kRegA, kImm8, 0, 0},  // 096 BIT A,nn
    {2, 2, kBit, kRegB, kImm8, 0, 0},  // 097 BIT B,nn
    {1, 2, kDecw, kRegBA, kNoOperand, 0, 0},  // 098 DECw BA
    {1, 2, kDecw, kRegHL, kNoOperand, 0, 0},  // 099 DECw HL
    {1, 2, kDecw, kRegIX, kNoOperand, 0, 0},  // 09A DECw IX
    {1, 2, kDecw, kRegIY, kNoOperand, 0, 0},  // 09B DECw IY
    {2, 2, kAnd, kRegSC, kImm8, 0, 0},  // 09C AND SC,nn
    {2, 2, kOr, kRegSC, kImm8, 0, 0},  // 09D OR SC,nn
    {2, 2, kXor, kRegSC, kImm8, 0, 0},  // 09E XOR SC,nn
    {2, 3, kLd, kRegSC, kImm8, 0, 0},  // 09F LD SC,nn
    {1, 4, kPushw, kRegBA, kNoOperand, 0, 0},  // 0A0 PUSHw BA
    {1, 4, kPushw, kRegHL, kNoOperand, 0, 0},  // 0A1 PUSHw HL
    {1, 4, kPushw, kRegIX, kNoOperand, 0, 0},  // 0A2 PUSHw IX
    {1, 4, kPushw, kRegIY, kNoOperand, 0, 0},  // 0A3 PUSHw IY
    {1, 3, kPush, kRegBR, kNoOperand, 0, 0},  // 0A4 PUSH BR
    {1, 3, kPush, kRegEP, kNoOperand, 0, 0},  // 0A5 PUSH EP
    {1, 4, kPushw, kRegIP, kNoOperand, 0, 0},  // 0A6 PUSHw IP
    {1, 3, kPush, kRegSC, kNoOperand, 0, 0},  // 0A7 PUSH SC
    {1, 3, kPopw, kRegBA, kNoOperand, 0, 0},  // 0A8 POPw BA
    {1, 3, kPopw, kRegHL, kNoOperand, 0, 0},  // 0A9 POPw HL
    {1, 3, kPopw, kRegIX, kNoOperand, 0, 0},  // 0AA POPw IX
    {1, 3, kPopw, kRegIY, kNoOperand, 0, 0},  // 0AB POPw IY
    {1, 2, kPop, kRegBR, kNoOperand, 0, 0},  // 0AC POP BR
    {1, 2, kPop, kRegEP, kNoOperand, 0, 0},  // 0AD POP EP
    {1, 3, kPopw, kRegIP, kNoOperand, 0, 0},  // 0AE POPw IP
    {1, 2, kPop, kRegSC, kNoOperand, 0, 0},  // 0AF POP SC
    {2, 2, kLd, kRegA, kImm8, 0, 0},  // 0B0 LD A,nn
    {2, 2, kLd, kRegB, kImm8, 0, 0},  // 0B1 LD B,nn
    {2, 2, kLd, kRegL, kImm8, 0, 0},  // 0B2 LD L,nn
    {2, 2, kLd, kRegH, kImm8, 0, 0},  // 0B3 LD H,nn
    {2, 2, kLd, kRegBR, kImm8, 0, 0},  // 0B4 LD BR,nn
    {2, 3, kLd, kIndHL, kImm8, 0, 0},  // 0B5 LD [HL],nn
    {2, 3, kLd, kIndIX, kImm8, 0, 0},  // 0B6 LD [IX],nn
    {2, 3, kLd, kIndIY, kImm8, 0, 0},  // 0B7 LD [IY],nn
    {3, 3, kLdw, kRegBA, kAbs16, 0, 0},  // 0B8 LDw BA,[nnnn]
    {3, 3, kLdw, kRegHL, kAbs16, 0, 0},  // 0B9 LDw HL,[nnnn]
    {3, 3, kLdw, kRegIX, kAbs16, 0, 0},  // 0BA LDw IX,[nnnn]
    {3, 3, kLdw, kRegIY, kAbs16, 0, 0},  // 0BB LDw IY,[nnnn]
    {3, 5, kLdw, kAbs16, kRegBA, 0, 0},  // 0BC LDw [nnnn],BA
    {3, 5, kLdw, kAbs16, kRegHL, 0, 0},  // 0BD LDw [nnnn],HL
    {3, 5, kLdw, kAbs16, kRegIX, 0, 0},  // 0BE LDw [nnnn],IX
    {3, 5, kLdw, kAbs16, kRegIY, 0, 0},  // 0BF LDw [nnnn],IY
    {3, 3, kAddw, kRegBA, kImm16, 0, 0},  // 0C0 ADDw BA,nnnn
    {3, 3, kAddw, kRegHL, kImm16, 0, 0},  // 0C1 ADDw HL,nnnn
    {3, 3, kAddw, kRegIX, kImm16, 0, 0},  // 0C2 ADDw IX,nnnn
    {3, 3, kAddw, kRegIY, kImm16, 0, 0},  // 0C3 ADDw IY,nnnn
    {3, 3, kLdw, kRegBA, kImm16, 0, 0},  // 0C4 LDw BA,nnnn
    {3, 3, kLdw, kRegHL, kImm16, 0, 0},  // 0C5 LDw HL,nnnn
    {3, 3, kLdw, kRegIX, kImm16, 0, 0},  // 0C6 LDw IX,nnnn
    {3, 3, kLdw, kRegIY, kImm16, 0, 0},  // 0C7 LDw IY,nnnn
    {1, 3, kExw, kRegBA, kRegHL, 0, 0},  // 0C8 EXw BA,HL
    {1, 3, kExw, kRegBA, kRegIX, 0, 0},  // 0C9 EXw BA,IX
    {1, 3, kExw, kRegBA, kRegIY, 0, 0},  // 0CA EXw BA,IY
    {1, 3, kExw, kRegBA, kRegSP, 0, 0},  // 0CB EXw BA,SP
    {1, 2, kEx, kRegA, kRegB, 0, 0},  // 0CC EX A,B
    {1, 3, kEx, kRegA, kIndHL, 0, 0},  // 0CD EX A,[HL]
    {1, 2, kBad, kNoOperand, kNoOperand, 0, 0},  // 0CE BAD
    {1, 2, kBad, kNoOperand, kNoOperand, 0, 0},  // 0CF BAD
    {3, 3, kSubw, kRegBA, kImm16, 0, 0},  // 0D0 SUBw BA,nnnn
    {3, 3, kSubw, kRegHL, kImm16, 0, 0},  // 0D1 SUBw HL,nnnn
    {3, 3, kSubw, kRegIX, kImm16, 0, 0},  // 0D2 SUBw IX,nnnn
    {3, 3, kSubw, kRegIY, kImm16, 0, 0},  // 0D3 SUBw IY,nnnn
    {3, 3, kCpw, kRegBA, kImm16, 0, 0},  // 0D4 CPw BA,nnnn
    {3, 3, kCpw, kRegHL, kImm16, 0, 0},  // 0D5 CPw HL,nnnn
    {3, 3, kCpw, kRegIX, kImm16, 0, 0},  // 0D6 CPw IX,nnnn
    {3, 3, kCpw, kRegIY, kImm16, 0, 0},  // 0D7 CPw IY,nnnn
    {3, 5, kAnd, kBrAddr, kImm8, 0, 0},  // 0D8 AND [BR:nn],nn
    {3, 5, kOr, kBrAddr, kImm8, 0, 0},  // 0D9 OR [BR:nn],nn
    {3, 5, kXor, kBrAddr, kImm8, 0, 0},  // 0DA XOR [BR:nn],nn
    {3, 4, kCp, kBrAddr, kImm8, 0, 0},  // 0DB CP [BR:nn],nn
    {3, 4, kBit, kBrAddr, kImm8, 0, 0},  // 0DC BIT [BR:nn],nn
    {3, 4, kLd, kBrAddr, kImm8, 0, 0},  // 0DD LD [BR:nn],nn
    {1, 2, kPack, kNoOperand, kNoOperand, 0, 0},  // 0DE PACK
    {1, 2, kUpck, kNoOperand, kNoOperand, 0, 0},  // 0DF UPCK
    {2, 2, kCars, kCondC, kImm8, 0, 0},  // 0E0 CARS C,nn
    {2, 2, kCars, kCondNC, kImm8, 0, 0},  // 0E1 CARS NC,nn
    {2, 2, kCars, kCondZ, kImm8, 0, 0},  // 0E2 CARS Z,nn
    {2, 2, kCars, kCondNZ, kImm8, 0, 0},  // 0E3 CARS NZ,nn
    {2, 2, kJrs, kCondC, kImm8, 0, 0},  // 0E4 JRS C,nn
    {2, 2, kJrs, kCondNC, kImm8, 0, 0},  // 0E5 JRS NC,nn
    {2, 2, kJrs, kCondZ, kImm8, 0, 0},  // 0E6 JRS Z,nn
    {2, 2, kJrs, kCondNZ, kImm8, 0, 0},  // 0E7 JRS NZ,nn
    {3, 3, kCarl, kCondC, kImm16, 0, 0},  // 0E8 CARL C,nnnn
    {3, 3, kCarl, kCondNC, kImm16, 0, 0},  // 0E9 CARL NC,nnnn
    {3, 3, kCarl, kCondZ, kImm16, 0, 0},  // 0EA CARL Z,nnnn
    {3, 3, kCarl, kCondNZ, kImm16, 0, 0},  // 0EB CARL NZ,nnnn
    {3, 3, kJrl, kCondC, kImm16, 0, 0},  // 0EC JRL C,nnnn
    {3, 3, kJrl, kCondNC, kImm16, 0, 0},  // 0ED JRL NC,nnnn
    {3, 3, kJrl, kCondZ, kImm16, 0, 0},  // 0EE JRL Z,nnnn
    {3, 3, kJrl, kCondNZ, kImm16, 0, 0},  // 0EF JRL NZ,nnnn
    {2, 4, kCars, kImm8, kNoOperand, 0, 0},  // 0F0 CARS nn
    {2, 2, kJrs, kImm8, kNoOperand, 0, 0},  // 0F1 JRS nn
    {3, 5, kCarl, kImm16, kNoOperand, 0, 0},  // 0F2 CARL nnnn
    {3, 3, kJrl, kImm16, kNoOperand, 0, 0},  // 0F3 JRL nnnn
    {1, 2, kJp, kRegHL, kNoOperand, 0, 0},  // 0F4 JP HL
    {2, 4, kDjr, kCondNZ, kImm8, 0, 0},  // 0F5 DJR NZ,nn
    {1, 2, kSwap, kRegA, kNoOperand, 0, 0},  // 0F6 SWAP A
    {1, 3, kSwap, kIndHL, kNoOperand, 0, 0},  // 0F7 SWAP [HL]
    {1, 3, kRet, kNoOperand, kNoOperand, 0, 0},  // 0F8 RET
    {1, 4, kRete, kNoOperand, kNoOperand, 0, 0},  // 0F9 RETE
    {1, 5, kRets, kNoOperand, kNoOperand, 0, 0},  // 0FA RETS
    {3, 7, kCall, kAbs16, kNoOperand, 0, 0},  // 0FB CALL [nnnn]
    {2, 7, kInt, kImm8, kNoOperand, 0, 0},  // 0FC INT nn
    {2, 4, kJp, kImm8, kNoOperand, 0, 0},  // 0FD JP nn
    {1, 2, kBad, kNoOperand, kNoOperand, 0, 0},  // 0FE BAD
    {1, 2, kNop, kNoOperand, kNoOperand, 0, 0},  // 0FF NOP
    {3, 4, kAdd, kRegA, kIxDisp, 0, 0},  // 100 ADD A,[IX+nn]
    {3, 4, kAdd, kRegA, kIyDisp, 0, 0},  // 101 ADD A,[IY+nn]
    {2, 4, kAdd, kRegA, kIxL, 0, 0},  // 102 ADD A,[IX+L]
    {2, 4, kAdd, kRegA, kIyL, 0, 0},  // 103 ADD A,[IY+L]
    {2, 4, kAdd, kIndHL, kRegA, 0, 0},  // 104 ADD [HL],A
    {3, 5, kAdd, kIndHL, kImm8, 0, 0},  // 105 ADD [HL],nn
    {2, 5, kAdd, kIndHL, kIndIX, 0, 0},  // 106 ADD [HL],[IX]
    {2, 5, kAdd, kIndHL, kIndIY, 0, 0},  // 107 ADD [HL],[IY]
    {3, 4, kAdc, kRegA, kIxDisp, 0, 0},  // 108 ADC A,[IX+nn]
    {3, 4, kAdc, kRegA, kIyDisp, 0, 0},  // 109 ADC A,[IY+nn]
    {2, 4, kAdc, kRegA, kIxL, 0, 0},  // 10A ADC A,[IX+L]
    {2, 4, kAdc, kRegA, kIyL, 0, 0},  // 10B ADC A,[IY+L]
    {2, 4, kAdc, kIndHL, kRegA, 0, 0},  // 10C ADC [HL],A
    {3, 5, kAdc, kIndHL, kImm8, 0, 0},  // 10D ADC [HL],nn
    {2, 5, kAdc, kIndHL, kIndIX, 0, 0},  // 10E ADC [HL],[IX]
    {2, 5, kAdc, kIndHL, kIndIY, 0, 0},  // 10F ADC [HL],[IY]
    {3, 4, kSub, kRegA, kIxDisp, 0, 0},  // 110 SUB A,[IX+nn]
    {3, 4, kSub, kRegA, kIyDisp, 0, 0},  // 111 SUB A,[IY+nn]
    {2, 4, kSub, kRegA, kIxL, 0, 0},  // 112 SUB A,[IX+L]
    {2, 4, kSub, kRegA, kIyL, 0, 0},  // 113 SUB A,[IY+L]
    {2, 4, kSub, kIndHL, kRegA, 0, 0},  // 114 SUB [HL],A
    {3, 5, kSub, kIndHL, kImm8, 0, 0},  // 115 SUB [HL],nn
    {2, 5, kSub, kIndHL, kIndIX, 0, 0},  // 116 SUB [HL],[IX]
    {2, 5, kSub, kIndHL, kIndIY, 0, 0},  // 117 SUB [HL],[IY]
    {3, 4, kSbc, kRegA, kIxDisp, 0, 0},  // 118 SBC A,[IX+nn]
    {3, 4, kSbc, kRegA, kIyDisp, 0, 0},  // 119 SBC A,[IY+nn]
    {2, 4, kSbc, kRegA, kIxL, 0, 0},  // 11A SBC A,[IX+L]
    {2, 4, kSbc, kRegA, kIyL, 0, 0},  // 11B SBC A,[IY+L]
    {2, 4, kSbc, kIndHL, kRegA, 0, 0},  // 11C SBC [HL],A
    {3, 5, kSbc, kIndHL, kImm8, 0, 0},  // 11D SBC [HL],nn
    {2, 5, kSbc, kIndHL, kIndIX, 0, 0},  // 11E SBC [HL],[IX]
    {2, 5, kSbc, kIndHL, kIndIY, 0, 0},  // 11F SBC [HL],[IY]
    {3, 4, kAnd, kRegA, kIxDisp, 0, 0},  // 120 AND A,[IX+nn]
    {3, 4, kAnd, kRegA, kIyDisp, 0, 0},  // 121 AND A,[IY+nn]
    {2, 4, kAnd, kRegA, kIxL, 0, 0},  // 122 AND A,[IX+L]
    {2, 4, kAnd, kRegA, kIyL, 0, 0},  // 123 AND A,[IY+L]
    {2, 4, kAnd, kIndHL, kRegA, 0, 0},  // 124 AND [HL],A
    {3, 5, kAnd, kIndHL, kImm8, 0, 0},  // 125 AND [HL],nn
    {2, 5, kAnd, kIndHL, kIndIX, 0, 0},  // 126 AND [HL],[IX]
    {2, 5, kAnd, kIndHL, kIndIY, 0, 0},  // 127 AND [HL],[IY]
    {3, 4, kOr, kRegA, kIxDisp, 0, 0},  // 128 OR A,[IX+nn]
    {3, 4, kOr, kRegA, kIyDisp, 0, 0},  // 129 OR A,[IY+nn]
    {2, 4, kOr, kRegA, kIxL, 0, 0},  // 12A OR A,[IX+L]
    {2, 4, kOr, kRegA, kIyL, 0, 0},  // 12B OR A,[IY+L]
    {2, 4, kOr, kIndHL, kRegA, 0, 0},  // 12C OR [HL],A
    {3, 5, kOr, kIndHL, kImm8, 0, 0},  // 12D OR [HL],nn
    {2, 5, kOr, kIndHL, kIndIX, 0, 0},  // 12E OR [HL],[IX]
    {2, 5, kOr, kIndHL, kIndIY, 0, 0},  // 12F OR [HL],[IY]
    {3, 4, kCp, kRegA, kIxDisp, 0, 0},  // 130 CP A,[IX+nn]
    {3, 4, kCp, kRegA, kIyDisp, 0, 0},  // 131 CP A,[IY+nn]
    {2, 4, kCp, kRegA, kIxL, 0, 0},  // 132 CP A,[IX+L]
    {2, 4, kCp, kRegA, kIyL, 0, 0},  // 133 CP A,[IY+L]
    {2, 3, kCp, kIndHL, kRegA, 0, 0},  // 134 CP [HL],A
    {3, 4, kCp, kIndHL, kImm8, 0, 0},  // 135 CP [HL],nn
    {2, 4, kCp, kIndHL, kIndIX, 0, 0},  // 136 CP [HL],[IX]
    {2, 4, kCp, kIndHL, kIndIY, 0, 0},  // 137 CP [HL],[IY]
    {3, 4, kXor, kRegA, kIxDisp, 0, 0},  // 138 XOR A,[IX+nn]
    {3, 4, kXor, kRegA, kIyDisp, 0, 0},  // 139 XOR A,[IY+nn]
    {2, 4, kXor, kRegA, kIxL, 0, 0},  // 13A XOR A,[IX+L]
    {2, 4, kXor, kRegA, kIyL, 0, 0},  // 13B XOR A,[IY+L]
    {2, 4, kXor, kIndHL, kRegA, 0, 0},  // 13C XOR [HL],A
    {3, 5, kXor, kIndHL, kImm8, 0, 0},  // 13D XOR [HL],nn
    {2, 5, kXor, kIndHL, kIndIX, 0, 0},  // 13E XOR [HL],[IX]
    {2, 5, kXor, kIndHL, kIndIY, 0, 0},  // 13F XOR [HL],[IY]
    {3, 4, kLd, kRegA, kIxDisp, 0, 0},  // 140 LD A,[IX+nn]
    {3, 4, kLd, kRegA, kIyDisp, 0, 0},  // 141 LD A,[IY+nn]
    {2, 4, kLd, kRegA, kIxL, 0, 0},  // 142 LD A,[IX+L]
    {2, 4, kLd, kRegA, kIyL, 0, 0},  // 143 LD A,[IY+L]
    {3, 4, kLd, kIxDisp, kRegA, 0, 0},  // 144 LD [IX+nn],A
    {3, 4, kLd, kIyDisp, kRegA, 0, 0},  // 145 LD [IY+nn],A
    {2, 4, kLd, kIxL, kRegA, 0, 0},  // 146 LD [IX+L],A
    {2, 4, kLd, kIyL, kRegA, 0, 0},  // 147 LD [IY+L],A
    {3, 4, kLd, kRegB, kIxDisp, 0, 0},  // 148 LD B,[IX+nn]
    {3, 4, kLd, kRegB, kIyDisp, 0, 0},  // 149 LD B,[IY+nn]
    {2, 4, kLd, kRegB, kIxL, 0, 0},  // 14A LD B,[IX+L]
    {2, 4, kLd, kRegB, kIyL, 0, 0},  // 14B LD B,[IY+L]
    {3, 4, kLd, kIxDisp, kRegB, 0, 0},  // 14C LD [IX+nn],B
    {3, 4, kLd, kIyDisp, kRegB, 0, 0},  // 14D LD [IY+nn],B
    {2, 4, kLd, kIxL, kRegB, 0, 0},  // 14E LD [IX+L],B
    {2, 4, kLd, kIyL, kRegB, 0, 0},  // 14F LD [IY+L],B
    {3, 4, kLd, kRegL, kIxDisp, 0, 0},  // 150 LD L,[IX+nn]
    {3, 4, kLd, kRegL, kIyDisp, 0, 0},  // 151 LD L,[IY+nn]
    {2, 4, kLd, kRegL, kIxL, 0, 0},  // 152 LD L,[IX+L]
    {2, 4, kLd, kRegL, kIyL, 0, 0},  // 153 LD L,[IY+L]
    {3, 4, kLd, kIxDisp, kRegL, 0, 0},  // 154 LD [IX+nn],L
    {3, 4, kLd, kIyDisp, kRegL, 0, 0},  // 155 LD [IY+nn],L
    {2, 4, kLd, kIxL, kRegL, 0, 0},  // 156 LD [IX+L],L
    {2, 4, kLd, kIyL, kRegL, 0, 0},  // 157 LD [IY+L],L
    {3, 4, kLd, kRegH, kIxDisp, 0, 0},  // 158 LD H,[IX+nn]
    {3, 4, kLd, kRegH, kIyDisp, 0, 0},  // 159 LD H,[IY+nn]
    {2, 4, kLd, kRegH, kIxL, 0, 0},  // 15A LD H,[IX+L]
    {2, 4, kLd, kRegH, kIyL, 0, 0},  // 15B LD H,[IY+L]
    {3, 4, kLd, kIxDisp, kRegH, 0, 0},  // 15C LD [IX+nn],H
    {3, 4, kLd, kIyDisp, kRegH, 0, 0},  // 15D LD [IY+nn],H
    {2, 4, kLd, kIxL, kRegH, 0, 0},  // 15E LD [IX+L],H
    {2, 4, kLd, kIyL, kRegH, 0, 0},  // 15F LD [IY+L],H
    {3, 5, kLd, kIndHL, kIxDisp, 0, 0},  // 160 LD [HL],[IX+nn]
    {3, 5, kLd, kIndHL, kIyDisp, 0, 0},  // 161 LD [HL],[IY+nn]
    {2, 5, kLd, kIndHL, kIxL, 0, 0},  // 162 LD [HL],[IX+L]
    {2, 5, kLd, kIndHL, kIyL, 0, 0},  // 163 LD [HL],[IY+L]
    {2, 2, kBad, kNoOperand, kNoOperand, 0, 0},  // 164 BAD
    {2, 2, kBad, kNoOperand, kNoOperand, 0, 0},  // 165 BAD
    {2, 2, kBad, kNoOperand, kNoOperand, 0, 0},  // 166 BAD
    {2, 2, kBad, kNoOperand, kNoOperand, 0, 0},  // 167 BAD
    {3, 5, kLd, kIndIX, kIxDisp, 0, 0},  // 168 LD [IX],[IX+nn]
    {3, 5, kLd, kIndIX, kIyDisp, 0, 0},  // 169 LD [IX],[IY+nn]
    {2, 5, kLd, kIndIX, kIxL, 0, 0},  // 16A LD [IX],[IX+L]
    {2, 5, kLd, kIndIX, kIyL, 0, 0},  // 16B LD [IX],[IY+L]
    {2, 2, kBad, kNoOperand, kNoOperand, 0, 0},  // 16C BAD
    {2, 2, kBad, kNoOperand, kNoOperand, 0, 0},  // 16D BAD
    {2, 2, kBad, kNoOperand, kNoOperand, 0, 0},  // 16E BAD
    {2, 2, kBad, kNoOperand, kNoOperand, 0, 0},  // 16F BAD
    {2, 2, kBad, kNoOperand, kNoOperand, 0, 0},  // 170 BAD
    {2, 2, kBad, kNoOperand, kNoOperand, 0, 0},  // 171 BAD
    {2, 2, kBad, kNoOperand, kNoOperand, 0, 0},  // 172 BAD
    {2, 2, kBad, kNoOperand, kNoOperand, 0, 0},  // 173 BAD
    {2, 2, kBad, kNoOperand, kNoOperand, 0, 0},  // 174 BAD
    {2, 2, kBad, kNoOperand, kNoOperand, 0, 0},  // 175 BAD
    {2, 2, kBad, kNoOperand, kNoOperand, 0, 0},  // 176 BAD
    {2, 2, kBad, kNoOperand, kNoOperand, 0, 0},  // 177 BAD
    {3, 5, kLd, kIndIY, kIxDisp, 0, 0},  // 178 LD [IY],[IX+nn]
    {3, 5, kLd, kIndIY, kIyDisp, 0, 0},  // 179 LD [IY],[IY+nn]
    {2, 5, kLd, kIndIY, kIxL, 0, 0},  // 17A LD [IY],[IX+L]
    {2, 5, kLd, kIndIY, kIyL, 0, 0},  // 17B LD [IY],[IY+L]
    {2, 2, kBad, kNoOperand, kNoOperand, 0, 0},  // 17C BAD
    {2, 2, kBad, kNoOperand, kNoOperand, 0, 0},  // 17D BAD
    {2, 2, kBad, kNoOperand, kNoOperand, 0, 0},  // 17E BAD
    {2, 2, kBad, kNoOperand, kNoOperand, 0, 0},  // 17F BAD
    {2, 3, kSla, kRegA, kNoOperand, 0, 0},  // 180 SLA A
    {2, 3, kSla, kRegB, kNoOperand, 0, 0},  // 181 SLA B
    {3, 5, kSla, kBrAddr, kNoOperand, 0, 0},  // 182 SLA [BR:nn]
    {2, 4, kSla, kIndHL, kNoOperand, 0, 0},  // 183 SLA [HL]
    {2, 3, kSll, kRegA, kNoOperand, 0, 0},  // 184 SLL A
    {2, 3, kSll, kRegB, kNoOperand, 0, 0},  // 185 SLL B
    {3, 5, kSll, kBrAddr, kNoOperand, 0, 0},  // 186 SLL [BR:nn]
    {2, 4, kSll, kIndHL, kNoOperand, 0, 0},  // 187 SLL [HL]
    {2, 3, kSra, kRegA, kNoOperand, 0, 0},  // 188 SRA A
    {2, 3, kSra, kRegB, kNoOperand, 0, 0},  // 189 SRA B
    {3, 5, kSra, kBrAddr, kNoOperand, 0, 0},  // 18A SRA [BR:nn]
    {2, 4, kSra, kIndHL, kNoOperand, 0, 0},  // 18B SRA [HL]
    {2, 3, kSrl, kRegA, kNoOperand, 0, 0},  // 18C SRL A
    {2, 3, kSrl, kRegB, kNoOperand, 0, 0},  // 18D SRL B
    {3, 5, kSrl, kBrAddr, kNoOperand, 0, 0},  // 18E SRL [BR:nn]
    {2, 4, kSrl, kIndHL, kNoOperand, 0, 0},  // 18F SRL [HL]
    {2, 3, kRl, kRegA, kNoOperand, 0, 0},  // 190 RL A
    {2, 3, kRl, kRegB, kNoOperand, 0, 0},  // 191 RL B
    {3, 5, kRl, kBrAddr, kNoOperand, 0, 0},  // 192 RL [BR:nn]
    {2, 4, kRl, kIndHL, kNoOperand, 0, 0},  // 193 RL [HL]
    {2, 3, kRlc, kRegA, kNoOperand, 0, 0},  // 194 RLC A
    {2, 3, kRlc, kRegB, kNoOperand, 0, 0},  // 195 RLC B
    {3, 5, kRlc, kBrAddr, kNoOperand, 0, 0},  // 196 RLC [BR:nn]
    {2, 4, kRlc, kIndHL, kNoOperand, 0, 0},  // 197 RLC [HL]
    {2, 3, kRr, kRegA, kNoOperand, 0, 0},  // 198 RR A
    {2, 3, kRr, kRegB, kNoOperand, 0, 0},  // 199 RR B
    {3, 5, kRr, kBrAddr, kNoOperand, 0, 0},  // 19A RR [BR:nn]
    {2, 4, kRr, kIndHL, kNoOperand, 0, 0},  // 19B RR [HL]
    {2, 3, kRrc, kRegA, kNoOperand, 0, 0},  // 19C RRC A
    {2, 3, kRrc, kRegB, kNoOperand, 0, 0},  // 19D RRC B
    {3, 5, kRrc, kBrAddr, kNoOperand, 0, 0},  // 19E RRC [BR:nn]
    {2, 4, kRrc, kIndHL, kNoOperand, 0, 0},  // 19F RRC [HL]
    {2, 3, kCpl, kRegA, kNoOperand, 0, 0},  // 1A0 CPL A
    {2, 3, kCpl, kRegB, kNoOperand, 0, 0},  // 1A1 CPL B
    {3, 5, kCpl, kBrAddr, kNoOperand, 0, 0},  // 1A2 CPL [BR:nn]
    {2, 4, kCpl, kIndHL, kNoOperand, 0, 0},  // 1A3 CPL [HL]
    {2, 3, kNeg, kRegA, kNoOperand, 0, 0},  // 1A4 NEG A
    {2, 3, kNeg, kRegB, kNoOperand, 0, 0},  // 1A5 NEG B
    {3, 5, kNeg, kBrAddr, kNoOperand, 0, 0},  // 1A6 NEG [BR:nn]
    {2, 4, kNeg, kIndHL, kNoOperand, 0, 0},  // 1A7 NEG [HL]
    {2, 3, kSep, kNoOperand, kNoOperand, 0, 0},  // 1A8 SEP
    {2, 2, kBad, kNoOperand, kNoOperand, 0, 0},  // 1A9 BAD
    {2, 2, kBad, kNoOperand, kNoOperand, 0, 0},  // 1AA BAD
    {2, 2, kBad, kNoOperand, kNoOperand, 0, 0},  // 1AB BAD
    {2, 2, kBad, kNoOperand, kNoOperand, 0, 0},  // 1AC BAD
    {2, 2, kBad, kNoOperand, kNoOperand, 0, 0},  // 1AD BAD
    {2, 3, kHalt, kNoOperand, kNoOperand, 0, 0},  // 1AE HALT
    {2, 3, kSlp, kNoOperand, kNoOperand, 0, 0},  // 1AF SLP
    {3, 2, kAnd, kRegB, kImm8, 0, 0},  // 1B0 AND B,nn
    {3, 2, kAnd, kRegL, kImm8, 0, 0},  // 1B1 AND L,nn
    {3, 2, kAnd, kRegH, kImm8, 0, 0},  // 1B2 AND H,nn
    {2, 2, kBad, kNoOperand, kNoOperand, 0, 0},  // 1B3 BAD
    {3, 3, kOr, kRegB, kImm8, 0, 0},  // 1B4 OR B,nn
    {3, 3, kOr, kRegL, kImm8, 0, 0},  // 1B5 OR L,nn
    {3, 3, kOr, kRegH, kImm8, 0, 0},  // 1B6 OR H,nn
    {2, 2, kBad, kNoOperand, kNoOperand, 0, 0},  // 1B7 BAD
    {3, 3, kXor, kRegB, kImm8, 0, 0},  // 1B8 XOR B,nn
    {3, 3, kXor, kRegL, kImm8, 0, 0},  // 1B9 XOR L,nn
    {3, 3, kXor, kRegH, kImm8, 0, 0},  // 1BA XOR H,nn
    {2, 2, kBad, kNoOperand, kNoOperand, 0, 0},  // 1BB BAD
    {3, 3, kCp, kRegB, kImm8, 0, 0},  // 1BC CP B,nn
    {3, 3, kCp, kRegL, kImm8, 0, 0},  // 1BD CP L,nn
    {3, 3, kCp, kRegH, kImm8, 0, 0},  // 1BE CP H,nn
    {3, 3, kCp, kRegBR, kImm8, 0, 0},  // 1BF CP BR,nn
    {2, 2, kLd, kRegA, kRegBR, 0, 0},  // 1C0 LD A,BR
    {2, 2, kLd, kRegA, kRegSC, 0, 0},  // 1C1 LD A,SC
    {2, 2, kLd, kRegBR, kRegA, 0, 0},  // 1C2 LD BR,A
    {2, 3, kLd, kRegSC, kRegA, 0, 0},  // 1C3 LD SC,A
    {3, 4, kLd, kRegNB, kImm8, 0, 0},  // 1C4 LD NB,nn
    {3, 3, kLd, kRegEP, kImm8, 0, 0},  // 1C5 LD EP,nn
    {3, 3, kLd, kRegXP, kImm8, 0, 0},  // 1C6 LD XP,nn
    {3, 3, kLd, kRegYP, kImm8, 0, 0},  // 1C7 LD YP,nn
    {2, 2, kLd, kRegA, kRegNB, 0, 0},  // 1C8 LD A,NB
    {2, 2, kLd, kRegA, kRegEP, 0, 0},  // 1C9 LD A,EP
    {2, 2, kLd, kRegA, kRegXP, 0, 0},  // 1CA LD A,XP
    {2, 2, kLd, kRegA, kRegYP, 0, 0},  // 1CB LD A,YP
    {2, 3, kLd, kRegNB, kRegA, 0, 0},  // 1CC LD NB,A
    {2, 2, kLd, kRegEP, kRegA, 0, 0},  // 1CD LD EP,A
    {2, 2, kLd, kRegXP, kRegA, 0, 0},  // 1CE LD XP,A
    {2, 2, kLd, kRegYP, kRegA, 0, 0},  // 1CF LD YP,A
    {4, 5, kLd, kRegA, kAbs16, 0, 0},  // 1D0 LD A,[nnnn]
    {4, 5, kLd, kRegB, kAbs16, 0, 0},  // 1D1 LD B,[nnnn]
    {4, 5, kLd, kRegL, kAbs16, 0, 0},  // 1D2 LD L,[nnnn]
    {4, 5, kLd, kRegH, kAbs16, 0, 0},  // 1D3 LD H,[nnnn]
    {4, 5, kLd, kAbs16, kRegA, 0, 0},  // 1D4 LD [nnnn],A
    {4, 5, kLd, kAbs16, kRegB, 0, 0},  // 1D5 LD [nnnn],B
    {4, 5, kLd, kAbs16, kRegL, 0, 0},  // 1D6 LD [nnnn],L
    {4, 5, kLd, kAbs16, kRegH, 0, 0},  // 1D7 LD [nnnn],H
    {2, 12, kMlt, kNoOperand, kNoOperand, 0, 0},  // 1D8 MLT
    {2, 13, kDiv, kNoOperand, kNoOperand, 0, 0},  // 1D9 DIV
    {2, 2, kBad, kNoOperand, kNoOperand, 0, 0},  // 1DA BAD
    {2, 2, kBad, kNoOperand, kNoOperand, 0, 0},  // 1DB BAD
    {2, 2, kBad, kNoOperand, kNoOperand, 0, 0},  // 1DC BAD
    {2, 2, kBad, kNoOperand, kNoOperand, 0, 0},  // 1DD BAD
    {2, 2, kBad, kNoOperand, kNoOperand, 0, 0},  // 1DE BAD
    {2, 2, kBad, kNoOperand, kNoOperand, 0, 0},  // 1DF BAD
    {3, 3, kJrs, kCondLT, kImm8, 0, 0},  // 1E0 JRS LT,nn
    {3, 3, kJrs, kCondLE, kImm8, 0, 0},  // 1E1 JRS LE,nn
    {3, 3, kJrs, kCondGT, kImm8, 0, 0},  // 1E2 JRS GT,nn
    {3, 3, kJrs, kCondGE, kImm8, 0, 0},  // 1E3 JRS GE,nn
    {3, 3, kJrs, kCondV, kImm8, 0, 0},  // 1E4 JRS V,nn
    {3, 3, kJrs, kCondNV, kImm8, 0, 0},  // 1E5 JRS NV,nn
    {3, 3, kJrs, kCondP, kImm8, 0, 0},  // 1E6 JRS P,nn
    {3, 3, kJrs, kCondM, kImm8, 0, 0},  // 1E7 JRS M,nn
    {3, 3, kJrs, kCondF0, kImm8, 0, 0},  // 1E8 JRS F0,nn
    {3, 3, kJrs, kCondF1, kImm8, 0, 0},  // 1E9 JRS F1,nn
    {3, 3, kJrs, kCondF2, kImm8, 0, 0},  // 1EA JRS F2,nn
    {3, 3, kJrs, kCondF3, kImm8, 0, 0},  // 1EB JRS F3,nn
    {3, 3, kJrs, kCondNF0, kImm8, 0, 0},  // 1EC JRS NF0,nn
    {3, 3, kJrs, kCondNF1, kImm8, 0, 0},  // 1ED JRS NF1,nn
    {3, 3, kJrs, kCondNF2, kImm8, 0, 0},  // 1EE JRS NF2,nn
    {3, 3, kJrs, kCondNF3, kImm8, 0, 0},  // 1EF JRS NF3,nn
    {3, 3, kCars, kCondLT, kImm8, 0, 0},  // 1F0 CARS LT,nn
    {3, 3, kCars, kCondLE, kImm8, 0, 0},  // 1F1 CARS LE,nn
    {3, 3, kCars, kCondGT, kImm8, 0, 0},  // 1F2 CARS GT,nn
    {3, 3, kCars, kCondGE, kImm8, 0, 0},  // 1F3 CARS GE,nn
    {3, 3, kCars, kCondV, kImm8, 0, 0},  // 1F4 CARS V,nn
    {3, 3, kCars, kCondNV, kImm8, 0, 0},  // 1F5 CARS NV,nn
    {3, 3, kCars, kCondP, kImm8, 0, 0},  // 1F6 CARS P,nn
    {3, 3, kCars, kCondM, kImm8, 0, 0},  // 1F7 CARS M,nn
    {3, 3, kCars, kCondF0, kImm8, 0, 0},  // 1F8 CARS F0,nn
    {3, 3, kCars, kCondF1, kImm8, 0, 0},  // 1F9 CARS F1,nn
    {3, 3, kCars, kCondF2, kImm8, 0, 0},  // 1FA CARS F2,nn
    {3, 3, kCars, kCondF3, kImm8, 0, 0},  // 1FB CARS F3,nn
    {3, 3, kCars, kCondNF0, kImm8, 0, 0},  // 1FC CARS NF0,nn
    {3, 3, kCars, kCondNF1, kImm8, 0, 0},  // 1FD CARS NF1,nn
    {3, 3, kCars, kCondNF2, kImm8, 0, 0},  // 1FE CARS NF2,nn
    {3, 3, kCars, kCondNF3, kImm8, 0, 0},  // 1FF CARS NF3,nn
    {2, 4, kAddw, kRegBA, kRegBA, 0, 0},  // 200 ADDw BA,BA
    {2, 4, kAddw, kRegBA, kRegHL, 0, 0},  // 201 ADDw BA,HL
    {2, 4, kAddw, kRegBA, kRegIX, 0, 0},  // 202 ADDw BA,IX
    {2, 4, kAddw, kRegBA, kRegIY, 0, 0},  // 203 ADDw BA,IY
    {2, 4, kAdcw, kRegBA, kRegBA, 0, 0},  // 204 ADCw BA,BA
    {2, 4, kAdcw, kRegBA, kRegHL, 0, 0},  // 205 ADCw BA,HL
    {2, 4, kAdcw, kRegBA, kRegIX, 0, 0},  // 206 ADCw BA,IX
    {2, 4, kAdcw, kRegBA, kRegIY, 0, 0},  // 207 ADCw BA,IY
    {2, 4, kSubw, kRegBA, kRegBA, 0, 0},  // 208 SUBw BA,BA
    {2, 4, kSubw, kRegBA, kRegHL, 0, 0},  // 209 SUBw BA,HL
    {2, 4, kSubw, kRegBA, kRegIX, 0, 0},  // 20A SUBw BA,IX
    {2, 4, kSubw, kRegBA, kRegIY, 0, 0},  // 20B SUBw BA,IY
    {2, 4, kSbcw, kRegBA, kRegBA, 0, 0},  // 20C SBCw BA,BA
    {2, 4, kSbcw, kRegBA, kRegHL, 0, 0},  // 20D SBCw BA,HL
    {2, 4, kSbcw, kRegBA, kRegIX, 0, 0},  // 20E SBCw BA,IX
    {2, 4, kSbcw, kRegBA, kRegIY, 0, 0},  // 20F SBCw BA,IY
    {2, 2, kBad, kNoOperand, kNoOperand, 0, 0},  // 210 BAD
    {2, 2, kBad, kNoOperand, kNoOperand, 0, 0},  // 211 BAD
    {2, 2, kBad, kNoOperand, kNoOperand, 0, 0},  // 212 BAD
    {2, 2, kBad, kNoOperand, kNoOperand, 0, 0},  // 213 BAD
    {2, 2, kBad, kNoOperand, kNoOperand, 0, 0},  // 214 BAD
    {2, 2, kBad, kNoOperand, kNoOperand, 0, 0},  // 215 BAD
    {2, 2, kBad, kNoOperand, kNoOperand, 0, 0},  // 216 BAD
    {2, 2, kBad, kNoOperand, kNoOperand, 0, 0},  // 217 BAD
    {2, 4, kCpw, kRegBA, kRegBA, 0, 0},  // 218 CPw BA,BA
    {2, 4, kCpw, kRegBA, kRegHL, 0, 0},  // 219 CPw BA,HL
    {2, 4, kCpw, kRegBA, kRegIX, 0, 0},  // 21A CPw BA,IX
    {2, 4, kCpw, kRegBA, kRegIY, 0, 0},  // 21B CPw BA,IY
    {2, 2, kBad, kNoOperand, kNoOperand, 0, 0},  // 21C BAD
    {2, 2, kBad, kNoOperand, kNoOperand, 0, 0},  // 21D BAD
    {2, 2, kBad, kNoOperand, kNoOperand, 0, 0},  // 21E BAD
    {2, 2, kBad, kNoOperand, kNoOperand, 0, 0},  // 21F BAD
    {2, 4, kAddw, kRegHL, kRegBA, 0, 0},  // 220 ADDw HL,BA
    {2, 4, kAddw, kRegHL, kRegHL, 0, 0},  // 221 ADDw HL,HL
    {2, 4, kAddw, kRegHL, kRegIX, 0, 0},  // 222 ADDw HL,IX
    {2, 4, kAddw, kRegHL, kRegIY, 0, 0},  // 223 ADDw HL,IY
    {2, 4, kAdcw, kRegHL, kRegBA, 0, 0},  // 224 ADCw HL,BA
    {2, 4, kAdcw, kRegHL, kRegHL, 0, 0},  // 225 ADCw HL,HL
    {2, 4, kAdcw, kRegHL, kRegIX, 0, 0},  // 226 ADCw HL,IX
    {2, 4, kAdcw, kRegHL, kRegIY, 0, 0},  // 227 ADCw HL,IY
    {2, 4, kSubw, kRegHL, kRegBA, 0, 0},  // 228 SUBw HL,BA
    {2, 4, kSubw, kRegHL, kRegHL, 0, 0},  // 229 SUBw HL,HL
    {2, 4, kSubw, kRegHL, kRegIX, 0, 0},  // 22A SUBw HL,IX
    {2, 4, kSubw, kRegHL, kRegIY, 0, 0},  // 22B SUBw HL,IY
    {2, 4, kSbcw, kRegHL, kRegBA, 0, 0},  // 22C SBCw HL,BA
    {2, 4, kSbcw, kRegHL, kRegHL, 0, 0},  // 22D SBCw HL,HL
    {2, 4, kSbcw, kRegHL, kRegIX, 0, 0},  // 22E SBCw HL,IX
    {2, 4, kSbcw, kRegHL, kRegIY, 0, 0},  // 22F SBCw HL,IY
    {2, 2, kBad, kNoOperand, kNoOperand, 0, 0},  // 230 BAD
    {2, 2, kBad, kNoOperand, kNoOperand, 0, 0},  // 231 BAD
    {2, 2, kBad, kNoOperand, kNoOperand, 0, 0},  // 232 BAD
    {2, 2, kBad, kNoOperand, kNoOperand, 0, 0},  // 233 BAD
    {2, 2, kBad, kNoOperand, kNoOperand, 0, 0},  // 234 BAD
    {2, 2, kBad, kNoOperand, kNoOperand, 0, 0},  // 235 BAD
    {2, 2, kBad, kNoOperand, kNoOperand, 0, 0},  // 236 BAD
    {2, 2, kBad, kNoOperand, kNoOperand, 0, 0},  // 237 BAD
    {2, 4, kCpw, kRegHL, kRegBA, 0, 0},  // 238 CPw HL,BA
    {2, 4, kCpw, kRegHL, kRegHL, 0, 0},  // 239 CPw HL,HL
    {2, 4, kCpw, kRegHL, kRegIX, 0, 0},  // 23A CPw HL,IX
    {2, 4, kCpw, kRegHL, kRegIY, 0, 0},  // 23B CPw HL,IY
    {2, 2, kBad, kNoOperand, kNoOperand, 0, 0},  // 23C BAD
    {2, 2, kBad, kNoOperand, kNoOperand, 0, 0},  // 23D BAD
    {2, 2, kBad, kNoOperand, kNoOperand, 0, 0},  // 23E BAD
    {2, 2, kBad, kNoOperand, kNoOperand, 0, 0},  // 23F BAD
    {2, 4, kAddw, kRegIX, kRegBA, 0, 0},  // 240 ADDw IX,BA
    {2, 4, kAddw, kRegIX, kRegHL, 0, 0},  // 241 ADDw IX,HL
    {2, 4, kAddw, kRegIY, kRegBA, 0, 0},  // 242 ADDw IY,BA
    {2, 4, kAddw, kRegIY, kRegHL, 0, 0},  // 243 ADDw IY,HL
    {2, 4, kAddw, kRegSP, kRegBA, 0, 0},  // 244 ADDw SP,BA
    {2, 4, kAddw, kRegSP, kRegHL, 0, 0},  // 245 ADDw SP,HL
    {2, 2, kBad, kNoOperand, kNoOperand, 0, 0},  // 246 BAD
    {2, 2, kBad, kNoOperand, kNoOperand, 0, 0},  // 247 BAD
    {2, 4, kSubw, kRegIX, kRegBA, 0, 0},  // 248 SUBw IX,BA
    {2, 4, kSubw, kRegIX, kRegHL, 0, 0},  // 249 SUBw IX,HL
    {2, 4, kSubw, kRegIY, kRegBA, 0, 0},  // 24A SUBw IY,BA
    {2, 4, kSubw, kRegIY, kRegHL, 0, 0},  // 24B SUBw IY,HL
    {2, 4, kSubw, kRegSP, kRegBA, 0, 0},  // 24C SUBw SP,BA
    {2, 4, kSubw, kRegSP, kRegHL, 0, 0},  // 24D SUBw SP,HL
    {2, 2, kBad, kNoOperand, kNoOperand, 0, 0},  // 24E BAD
    {2, 2, kBad, kNoOperand, kNoOperand, 0, 0},  // 24F BAD
    {2, 2, kBad, kNoOperand, kNoOperand, 0, 0},  // 250 BAD
    {2, 2, kBad, kNoOperand, kNoOperand, 0, 0},  // 251 BAD
    {2, 2, kBad, kNoOperand, kNoOperand, 0, 0},  // 252 BAD
    {2, 2, kBad, kNoOperand, kNoOperand, 0, 0},  // 253 BAD
    {2, 2, kBad, kNoOperand, kNoOperand, 0, 0},  // 254 BAD
    {2, 2, kBad, kNoOperand, kNoOperand, 0, 0},  // 255 BAD
    {2, 2, kBad, kNoOperand, kNoOperand, 0, 0},  // 256 BAD
    {2, 2, kBad, kNoOperand, kNoOperand, 0, 0},  // 257 BAD
    {2, 2, kBad, kNoOperand, kNoOperand, 0, 0},  // 258 BAD
    {2, 2, kBad, kNoOperand, kNoOperand, 0, 0},  // 259 BAD
    {2, 2, kBad, kNoOperand, kNoOperand, 0, 0},  // 25A BAD
    {2, 2, kBad, kNoOperand, kNoOperand, 0, 0},  // 25B BAD
    {2, 4, kCpw, kRegSP, kRegBA, 0, 0},  // 25C CPw SP,BA
    {2, 4, kCpw, kRegSP, kRegHL, 0, 0},  // 25D CPw SP,HL
    {2, 2, kBad, kNoOperand, kNoOperand, 0, 0},  // 25E BAD
    {2, 2, kBad, kNoOperand, kNoOperand, 0, 0},  // 25F BAD
    {4, 4, kAdcw, kRegBA, kImm16, 0, 0},  // 260 ADCw BA,nnnn
    {4, 4, kAdcw, kRegHL, kImm16, 0, 0},  // 261 ADCw HL,nnnn
    {4, 4, kSbcw, kRegBA, kImm16, 0, 0},  // 262 SBCw BA,nnnn
    {4, 4, kSbcw, kRegHL, kImm16, 0, 0},  // 263 SBCw HL,nnnn
    {2, 2, kBad, kNoOperand, kNoOperand, 0, 0},  // 264 BAD
    {2, 2, kBad, kNoOperand, kNoOperand, 0, 0},  // 265 BAD
    {2, 2, kBad, kNoOperand, kNoOperand, 0, 0},  // 266 BAD
    {2, 2, kBad, kNoOperand, kNoOperand, 0, 0},  // 267 BAD
    {4, 4, kAddw, kRegSP, kImm16, 0, 0},  // 268 ADDw SP,nnnn
    {2, 2, kBad, kNoOperand, kNoOperand, 0, 0},  // 269 BAD
    {4, 4, kSubw, kRegSP, kImm16, 0, 0},  // 26A SUBw SP,nnnn
    {2, 2, kBad, kNoOperand, kNoOperand, 0, 0},  // 26B BAD
    {4, 4, kCpw, kRegSP, kImm16, 0, 0},  // 26C CPw SP,nnnn
    {2, 2, kBad, kNoOperand, kNoOperand, 0, 0},  // 26D BAD
    {4, 4, kLdw, kRegSP, kImm16, 0, 0},  // 26E LDw SP,nnnn
    {2, 2, kBad, kNoOperand, kNoOperand, 0, 0},  // 26F BAD
    {3, 6, kLdw, kRegBA, kSpDisp, 0, 0},  // 270 LDw BA,[SP+nn]
    {3, 6, kLdw, kRegHL, kSpDisp, 0, 0},  // 271 LDw HL,[SP+nn]
    {3, 6, kLdw, kRegIX, kSpDisp, 0, 0},  // 272 LDw IX,[SP+nn]
    {3, 6, kLdw, kRegIY, kSpDisp, 0, 0},  // 273 LDw IY,[SP+nn]
    {3, 6, kLdw, kSpDisp, kRegBA, 0, 0},  // 274 LDw [SP+nn],BA
    {3, 6, kLdw, kSpDisp, kRegHL, 0, 0},  // 275 LDw [SP+nn],HL
    {3, 6, kLdw, kSpDisp, kRegIX, 0, 0},  // 276 LDw [SP+nn],IX
    {3, 6, kLdw, kSpDisp, kRegIY, 0, 0},  // 277 LDw [SP+nn],IY
    {4, 4, kLdw, kRegSP, kAbs16, 0, 0},  // 278 LDw SP,[nnnn]
    {2, 2, kBad, kNoOperand, kNoOperand, 0, 0},  // 279 BAD
    {2, 2, kBad, kNoOperand, kNoOperand, 0, 0},  // 27A BAD
    {2, 2, kBad, kNoOperand, kNoOperand, 0, 0},  // 27B BAD
    {4, 6, kLdw, kAbs16, kRegSP, 0, 0},  // 27C LDw [nnnn],SP
    {2, 2, kBad, kNoOperand, kNoOperand, 0, 0},  // 27D BAD
    {2, 2, kBad, kNoOperand, kNoOperand, 0, 0},  // 27E BAD
    {2, 2, kBad, kNoOperand, kNoOperand, 0, 0},  // 27F BAD
    {2, 2, kBad, kNoOperand, kNoOperand, 0, 0},  // 280 BAD
    {2, 2, kBad, kNoOperand, kNoOperand, 0, 0},  // 281 BAD
    {2, 2, kBad, kNoOperand, kNoOperand, 0, 0},  // 282 BAD
    {2, 2, kBad, kNoOperand, kNoOperand, 0, 0},  // 283 BAD
    {2, 2, kBad, kNoOperand, kNoOperand, 0, 0},  // 284 BAD
    {2, 2, kBad, kNoOperand, kNoOperand, 0, 0},  // 285 BAD
    {2, 2, kBad, kNoOperand, kNoOperand, 0, 0},  // 286 BAD
    {2, 2, kBad, kNoOperand, kNoOperand, 0, 0},  // 287 BAD
    {2, 2, kBad, kNoOperand, kNoOperand, 0, 0},  // 288 BAD
    {2, 2, kBad, kNoOperand, kNoOperand, 0, 0},  // 289 BAD
    {2, 2, kBad, kNoOperand, kNoOperand, 0, 0},  // 28A BAD
    {2, 2, kBad, kNoOperand, kNoOperand, 0, 0},  // 28B BAD
    {2, 2, kBad, kNoOperand, kNoOperand, 0, 0},  // 28C BAD
    {2, 2, kBad, kNoOperand, kNoOperand, 0, 0},  // 28D BAD
    {2, 2, kBad, kNoOperand, kNoOperand, 0, 0},  // 28E BAD
    {2, 2, kBad, kNoOperand, kNoOperand, 0, 0},  // 28F BAD
    {2, 2, kBad, kNoOperand, kNoOperand, 0, 0},  // 290 BAD
    {2, 2, kBad, kNoOperand, kNoOperand, 0, 0},  // 291 BAD
    {2, 2, kBad, kNoOperand, kNoOperand, 0, 0},  // 292 BAD
    {2, 2, kBad, kNoOperand, kNoOperand, 0, 0},  // 293 BAD
    {2, 2, kBad, kNoOperand, kNoOperand, 0, 0},  // 294 BAD
    {2, 2, kBad, kNoOperand, kNoOperand, 0, 0},  // 295 BAD
    {2, 2, kBad, kNoOperand, kNoOperand, 0, 0},  // 296 BAD
    {2, 2, kBad, kNoOperand, kNoOperand, 0, 0},  // 297 BAD
    {2, 2, kBad, kNoOperand, kNoOperand, 0, 0},  // 298 BAD
    {2, 2, kBad, kNoOperand, kNoOperand, 0, 0},  // 299 BAD
    {2, 2, kBad, kNoOperand, kNoOperand, 0, 0},  // 29A BAD
    {2, 2, kBad, kNoOperand, kNoOperand, 0, 0},  // 29B BAD
    {2, 2, kBad, kNoOperand, kNoOperand, 0, 0},  // 29C BAD
    {2, 2, kBad, kNoOperand, kNoOperand, 0, 0},  // 29D BAD
    {2, 2, kBad, kNoOperand, kNoOperand, 0, 0},  // 29E BAD
    {2, 2, kBad, kNoOperand, kNoOperand, 0, 0},  // 29F BAD
    {2, 2, kBad, kNoOperand, kNoOperand, 0, 0},  // 2A0 BAD
    {2, 2, kBad, kNoOperand, kNoOperand, 0, 0},  // 2A1 BAD
    {2, 2, kBad, kNoOperand, kNoOperand, 0, 0},  // 2A2 BAD
    {2, 2, kBad, kNoOperand, kNoOperand, 0, 0},  // 2A3 BAD
    {2, 2, kBad, kNoOperand, kNoOperand, 0, 0},  // 2A4 BAD
    {2, 2, kBad, kNoOperand, kNoOperand, 0, 0},  // 2A5 BAD
    {2, 2, kBad, kNoOperand, kNoOperand, 0, 0},  // 2A6 BAD
    {2, 2, kBad, kNoOperand, kNoOperand, 0, 0},  // 2A7 BAD
    {2, 2, kBad, kNoOperand, kNoOperand, 0, 0},  // 2A8 BAD
    {2, 2, kBad, kNoOperand, kNoOperand, 0, 0},  // 2A9 BAD
    {2, 2, kBad, kNoOperand, kNoOperand, 0, 0},  // 2AA BAD
    {2, 2, kBad, kNoOperand, kNoOperand, 0, 0},  // 2AB BAD
    {2, 2, kBad, kNoOperand, kNoOperand, 0, 0},  // 2AC BAD
    {2, 2, kBad, kNoOperand, kNoOperand, 0, 0},  // 2AD BAD
    {2, 2, kBad, kNoOperand, kNoOperand, 0, 0},  // 2AE BAD
    {2, 2, kBad, kNoOperand, kNoOperand, 0, 0},  // 2AF BAD
    {2, 3, kPush, kRegA, kNoOperand, 0, 0},  // 2B0 PUSH A
    {2, 3, kPush, kRegB, kNoOperand, 0, 0},  // 2B1 PUSH B
    {2, 3, kPush, kRegL, kNoOperand, 0, 0},  // 2B2 PUSH L
    {2, 3, kPush, kRegH, kNoOperand, 0, 0},  // 2B3 PUSH H
    {2, 3, kPop, kRegA, kNoOperand, 0, 0},  // 2B4 POP A
    {2, 3, kPop, kRegB, kNoOperand, 0, 0},  // 2B5 POP B
    {2, 3, kPop, kRegL, kNoOperand, 0, 0},  // 2B6 POP L
    {2, 3, kPop, kRegH, kNoOperand, 0, 0},  // 2B7 POP H
    {2, 12, kPushAll, kNoOperand, kNoOperand, 0, 0},  // 2B8 PUSH_ALL
    {2, 15, kPushAle, kNoOperand, kNoOperand, 0, 0},  // 2B9 PUSH_ALE
    {2, 2, kBad, kNoOperand, kNoOperand, 0, 0},  // 2BA BAD
    {2, 2, kBad, kNoOperand, kNoOperand, 0, 0},  // 2BB BAD
    {2, 11, kPopAll, kNoOperand, kNoOperand, 0, 0},  // 2BC POP_ALL
    {2, 14, kPopAle, kNoOperand, kNoOperand, 0, 0},  // 2BD POP_ALE
    {2, 2, kBad, kNoOperand, kNoOperand, 0, 0},  // 2BE BAD
    {2, 2, kBad, kNoOperand, kNoOperand, 0, 0},  // 2BF BAD
    {2, 5, kLdw, kRegBA, kIndHL, 0, 0},  // 2C0 LDw BA,[HL]
    {2, 5, kLdw, kRegHL, kIndHL, 0, 0},  // 2C1 LDw HL,[HL]
    {2, 5, kLdw, kRegIX, kIndHL, 0, 0},  // 2C2 LDw IX,[HL]
    {2, 5, kLdw, kRegIY, kIndHL, 0, 0},  // 2C3 LDw IY,[HL]
    {2, 5, kLdw, kIndHL, kRegBA, 0, 0},  // 2C4 LDw [HL],BA
    {2, 5, kLdw, kIndHL, kRegHL, 0, 0},  // 2C5 LDw [HL],HL
    {2, 5, kLdw, kIndHL, kRegIX, 0, 0},  // 2C6 LDw [HL],IX
    {2, 5, kLdw, kIndHL, kRegIY, 0, 0},  // 2C7 LDw [HL],IY
    {2, 2, kBad, kNoOperand, kNoOperand, 0, 0},  // 2C8 BAD
    {2, 2, kBad, kNoOperand, kNoOperand, 0, 0},  // 2C9 BAD
    {2, 2, kBad, kNoOperand, kNoOperand, 0, 0},  // 2CA BAD
    {2, 2, kBad, kNoOperand, kNoOperand, 0, 0},  // 2CB BAD
    {2, 2, kBad, kNoOperand, kNoOperand, 0, 0},  // 2CC BAD
    {2, 2, kBad, kNoOperand, kNoOperand, 0, 0},  // 2CD BAD
    {2, 2, kBad, kNoOperand, kNoOperand, 0, 0},  // 2CE BAD
    {2, 2, kBad, kNoOperand, kNoOperand, 0, 0},  // 2CF BAD
    {2, 5, kLdw, kRegBA, kIndIX, 0, 0},  // 2D0 LDw BA,[IX]
    {2, 5, kLdw, kRegHL, kIndIX, 0, 0},  // 2D1 LDw HL,[IX]
    {2, 5, kLdw, kRegIX, kIndIX, 0, 0},  // 2D2 LDw IX,[IX]
    {2, 5, kLdw, kRegIY, kIndIX, 0, 0},  // 2D3 LDw IY,[IX]
    {2, 5, kLdw, kIndIX, kRegBA, 0, 0},  // 2D4 LDw [IX],BA
    {2, 5, kLdw, kIndIX, kRegHL, 0, 0},  // 2D5 LDw [IX],HL
    {2, 5, kLdw, kIndIX, kRegIX, 0, 0},  // 2D6 LDw [IX],IX
    {2, 5, kLdw, kIndIX, kRegIY, 0, 0},  // 2D7 LDw [IX],IY
    {2, 5, kLdw, kRegBA, kIndIY, 0, 0},  // 2D8 LDw BA,[IY]
    {2, 5, kLdw, kRegHL, kIndIY, 0, 0},  // 2D9 LDw HL,[IY]
    {2, 5, kLdw, kRegIX, kIndIY, 0, 0},  // 2DA LDw IX,[IY]
    {2, 5, kLdw, kRegIY, kIndIY, 0, 0},  // 2DB LDw IY,[IY]
    {2, 5, kLdw, kIndIY, kRegBA, 0, 0},  // 2DC LDw [IY],BA
    {2, 5, kLdw, kIndIY, kRegHL, 0, 0},  // 2DD LDw [IY],HL
    {2, 5, kLdw, kIndIY, kRegIX, 0, 0},  // 2DE LDw [IY],IX
    {2, 5, kLdw, kIndIY, kRegIY, 0, 0},  // 2DF LDw [IY],IY
    {2, 2, kLdw, kRegBA, kRegBA, 0, 0},  // 2E0 LDw BA,BA
    {2, 2, kLdw, kRegBA, kRegHL, 0, 0},  // 2E1 LDw BA,HL
    {2, 2, kLdw, kRegBA, kRegIX, 0, 0},  // 2E2 LDw BA,IX
    {2, 2, kLdw, kRegBA, kRegIY, 0, 0},  // 2E3 LDw BA,IY
    {2, 2, kLdw, kRegHL, kRegBA, 0, 0},  // 2E4 LDw HL,BA
    {2, 2, kLdw, kRegHL, kRegHL, 0, 0},  // 2E5 LDw HL,HL
    {2, 2, kLdw, kRegHL, kRegIX, 0, 0},  // 2E6 LDw HL,IX
    {2, 2, kLdw, kRegHL, kRegIY, 0, 0},  // 2E7 LDw HL,IY
    {2, 2, kLdw, kRegIX, kRegBA, 0, 0},  // 2E8 LDw IX,BA
    {2, 2, kLdw, kRegIX, kRegHL, 0, 0},  // 2E9 LDw IX,HL
    {2, 2, kLdw, kRegIX, kRegIX, 0, 0},  // 2EA LDw IX,IX
    {2, 2, kLdw, kRegIX, kRegIY, 0, 0},  // 2EB LDw IX,IY
    {2, 2, kLdw, kRegIY, kRegBA, 0, 0},  // 2EC LDw IY,BA
    {2, 2, kLdw, kRegIY, kRegHL, 0, 0},  // 2ED LDw IY,HL
    {2, 2, kLdw, kRegIY, kRegIX, 0, 0},  // 2EE LDw IY,IX
    {2, 2, kLdw, kRegIY, kRegIY, 0, 0},  // 2EF LDw IY,IY
    {2, 2, kLdw, kRegSP, kRegBA, 0, 0},  // 2F0 LDw SP,BA
    {2, 2, kLdw, kRegSP, kRegHL, 0, 0},  // 2F1 LDw SP,HL
    {2, 2, kLdw, kRegSP, kRegIX, 0, 0},  // 2F2 LDw SP,IX
    {2, 2, kLdw, kRegSP, kRegIY, 0, 0},  // 2F3 LDw SP,IY
    {2, 2, kLdw, kRegHL, kRegSP, 0, 0},  // 2F4 LDw HL,SP
    {2, 2, kLdw, kRegHL, kRegPC, 0, 0},  // 2F5 LDw HL,PC
    {2, 2, kBad, kNoOperand, kNoOperand, 0, 0},  // 2F6 BAD
    {2, 2, kBad, kNoOperand, kNoOperand, 0, 0},  // 2F7 BAD
    {2, 2, kLdw, kRegBA, kRegSP, 0, 0},  // 2F8 LDw BA,SP
    {2, 2, kLdw, kRegBA, kRegPC, 0, 0},  // 2F9 LDw BA,PC
    {2, 2, kLdw, kRegIX, kRegSP, 0, 0},  // 2FA LDw IX,SP
    {2, 2, kBad, kNoOperand, kNoOperand, 0, 0},  // 2FB BAD
    {2, 2, kBad, kNoOperand, kNoOperand, 0, 0},  // 2FC BAD
    {2, 2, kBad, kNoOperand, kNoOperand, 0, 0},  // 2FD BAD
    {2, 2, kLdw, kRegIY, kRegSP, 0, 0},  // 2FE LDw IY,SP
    {2, 2, kBad, kNoOperand, kNoOperand, 0, 0},  // 2FF BAD
}};

}  // namespace

const InstructionTable& InstructionTableSource() { return kSource; }

const char* OperationName(int operation) {
  if (operation < 0 || operation >= kOperationCount) return "?";
  return kOperationNames[operation];
}

const char* OperandTypeName(int type) {
  if (type < 0 || type >= kOperandTypeCount) return "";
  return kOperandTypeNames[type];
}

int OperandTypeBytes(int type) {
  if (type == kImm16 || type == kAbs16) return 2;
  if (type >= kIxDisp && type <= kBrAddr) return 1;
  return 0;
}

std::string InstructionDescription(const InstructionEntry& entry) {
  std::string text = OperationName(entry.operation);
  if (entry.operand_type1 != kNoOperand) {
    text += " ";
    text += OperandTypeName(entry.operand_type1);
  }
  if (entry.operand_type2 != kNoOperand) {
    text += ", ";
    text += OperandTypeName(entry.operand_type2);
  }
  return text;
}

void ValidateInstructionTable(InstructionTable& table, Messages& messages) {
  for (int i = 0; i < kInstructionCount; ++i) {
    InstructionEntry& e = table[i];
    int p = i < 256 ? 1 : 2;
    auto place = [&p](int type) {
      int bytes = OperandTypeBytes(type);
      if (bytes == 0) return 0;
      int offset = p;
      p += bytes;
      return offset;
    };
    e.operand1_offset = place(e.operand_type1);
    e.operand2_offset = place(e.operand_type2);
    if (p != e.size) {
      messages.Info("Invalid size for instruction " + InstructionDescription(e) +
                    "\r\nsize on array " + std::to_string(e.size) + ", calculated " +
                    std::to_string(p));
    }
  }
}

}  // namespace orvane
