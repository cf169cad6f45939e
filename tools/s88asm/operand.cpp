/*
 * Classifies an operand by its shape and matches that against the operand types of instruction
 * forms. ParseOperand first compares the whole text with the names in the table, then tries the
 * bracketed shapes, and otherwise takes it as a plain value. It evaluates nothing: the expression
 * part is kept as a view of the caller's tokens, which must therefore outlive the Operand.
 */
#include "tools/s88asm/operand.h"

#include "cpu/instruction_table.h"

namespace orvane::s88asm {

namespace {

// Operand types whose table name has no "nn" are written exactly as named.
bool IsFixedName(int type) {
  const std::string name = OperandTypeName(type);
  return !name.empty() && name.find("nn") == std::string::npos;
}

int FixedType(const std::string& upper_text) {
  for (int type = 0; type < kOperandTypeCount; ++type) {
    // The input is upper case already, so a table name matches only if it is spelled in upper case
    // too.
    if (IsFixedName(type) && upper_text == OperandTypeName(type)) return type;
  }
  return -1;
}

bool HasRegister(Tokens tokens) {
  for (const Token& t : tokens) {
    if (t.kind == TokenKind::kIdentifier && RegisterOperandType(t.text) >= 0) return true;
  }
  return false;
}

}  // namespace

int RegisterOperandType(const std::string& name) {
  const int type = FixedType(Upper(name));
  // Relies on the register types being contiguous from kRegA to kRegPC; other fixed names, such as
  // conditions, give -1.
  return type >= kRegA && type <= kRegPC ? type : -1;
}

Operand ParseOperand(Tokens tokens, const std::string& line) {
  Operand operand;
  if (tokens.empty()) return operand;
  // Token columns index into `line`, so it must be the very line that was tokenized.
  operand.text = line.substr(tokens.front().begin, tokens.back().end - tokens.front().begin);

  // "[IX+L]" arrives as five tokens; two names in a row ("B A") are not "BA".
  std::string joined;
  bool names_apart = true;
  for (size_t i = 0; i < tokens.size(); ++i) {
    joined += tokens[i].text;
    if (i > 0 && tokens[i].kind == TokenKind::kIdentifier &&
        tokens[i - 1].kind == TokenKind::kIdentifier) {
      names_apart = false;
    }
  }
  operand.type = names_apart ? FixedType(Upper(joined)) : -1;
  // Condition types come last in the enum. Their tokens are kept as well, because the same word
  // may turn out to be a symbol used as a value.
  if (operand.type >= kCondZ) {
    operand.syntax = OperandSyntax::kCondition;
    operand.expression = tokens;
    return operand;
  }
  if (operand.type >= 0) {
    operand.syntax = OperandSyntax::kKeyword;
    return operand;
  }
  operand.type = -1;

  const bool bracketed = tokens.size() >= 3 && tokens.front().Is("[") && tokens.back().Is("]");
  if (!bracketed) {
    // An operand with a register in it that matched no table name, such as A+1, keeps the default
    // kInvalid.
    if (!HasRegister(tokens)) {
      operand.syntax = OperandSyntax::kValue;
      operand.expression = tokens;
    }
    return operand;
  }
  // At least three tokens are guaranteed here, so `inner` has a first element.
  Tokens inner = tokens.subspan(1, tokens.size() - 2);
  const Token& head = inner.front();
  if (inner.size() >= 3 && IsWord(head, "BR") && inner[1].Is(":")) {
    operand.expression = inner.subspan(2);
    operand.syntax = OperandSyntax::kBrAddress;
  } else if (inner.size() >= 3 && (inner[1].Is("+") || inner[1].Is("-")) &&
             (IsWord(head, "IX") || IsWord(head, "IY") || IsWord(head, "SP"))) {
    // [IX-5] leaves "- 5", which evaluates to -5, and [IX-1+3] gives 2.
    operand.expression = inner.subspan(1);  // the sign belongs to d
    operand.syntax = OperandSyntax::kDisplacement;
    operand.type = IsWord(head, "IX") ? kIxDisp : IsWord(head, "IY") ? kIyDisp : kSpDisp;
  } else {
    operand.expression = inner;
    operand.syntax = OperandSyntax::kAbsolute;
  }
  // Registers are allowed only as the base removed above, so [IX+A] fits no form.
  if (HasRegister(operand.expression)) {
    operand.syntax = OperandSyntax::kInvalid;
    operand.type = -1;
  }
  return operand;
}

bool OperandFits(const Operand& operand, int type) {
  switch (operand.syntax) {
    case OperandSyntax::kKeyword:
    case OperandSyntax::kDisplacement:
      return operand.type == type;
    case OperandSyntax::kCondition:
      // A condition name also fits immediate operands, where its expression is evaluated as a
      // symbol.
      return operand.type == type || type == kImm8 || type == kImm16;
    case OperandSyntax::kBrAddress:
      return type == kBrAddr;
    case OperandSyntax::kAbsolute:
      return type == kAbs16;
    case OperandSyntax::kValue:
      return type == kImm8 || type == kImm16;
    case OperandSyntax::kInvalid:
      return false;
  }
  return false;
}

}  // namespace orvane::s88asm
