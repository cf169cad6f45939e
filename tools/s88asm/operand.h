// What an instruction operand is, read from its tokens, and which operand
// types of the instruction table it can stand for.
#pragma once

#include <string>

#include "tools/s88asm/lexer.h"

namespace orvane::s88asm {

enum class OperandSyntax {
  kKeyword,       // a register, [HL] [IX] [IY] [IX+L] [IY+L]: `type` says which
  kCondition,     // a condition name, which outside a branch's condition is a symbol
  kDisplacement,  // [IX+d] [IY+d] [SP+d]: `type` says which, `expression` is d with its sign
  kBrAddress,     // [BR:nn]
  kAbsolute,      // [nnnn]
  kValue,         // nn or nnnn, whichever the form has
  kInvalid,       // fits no operand type
};

struct Operand {
  OperandSyntax syntax = OperandSyntax::kInvalid;
  int type = -1;
  Tokens expression;
  std::string text;  // as written, for messages
};

// Operand type of a register name (any case); -1 for other names. Register
// names cannot be symbols; condition names can, since a branch's condition
// and its target never stand in the same place.
int RegisterOperandType(const std::string& name);

// `tokens` is one operand, without the separating commas; `line` the source
// line the tokens came from.
Operand ParseOperand(Tokens tokens, const std::string& line);

bool OperandFits(const Operand& operand, int type);

}  // namespace orvane::s88asm
