// Expressions over tokens: numbers, symbols, $ (the current address), the
// operators + - * / & | ^ << >> ~, parentheses and LOW(x) / HIGH(x).
#pragma once

#include <cstdint>
#include <string>

#include "tools/s88asm/lexer.h"

namespace orvane::s88asm {

// A value as messages name an address: 0x and at least four hex digits.
std::string AddressText(int64_t value);

// Where an expression finds the values of names.
class SymbolLookup {
 public:
  virtual ~SymbolLookup() = default;
  // False when the name has no value (yet).
  virtual bool Lookup(const std::string& name, int64_t& value) = 0;
  // Address of the statement being assembled.
  virtual int64_t Location() = 0;
};

struct Value {
  bool ok = true;     // false on a syntax error (`error` says which)
  bool known = true;  // false when a symbol has no value yet (`undefined` names it)
  int64_t value = 0;
  std::string error;
  std::string undefined;
};

// Evaluates all of `tokens` as one expression.
Value Evaluate(Tokens tokens, SymbolLookup& symbols);

}  // namespace orvane::s88asm
