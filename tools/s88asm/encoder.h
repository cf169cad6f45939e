// Turns a chosen form and its operand values into instruction bytes.
#pragma once

#include <cstdint>
#include <string>

#include "tools/s88asm/forms.h"

namespace orvane::s88asm {

struct Encoded {
  uint8_t bytes[4] = {};
  int size = 0;
  std::string error;  // empty on success
};

// `values` holds each operand's value (ignored for operands without bytes).
// For relative branches the value is the target address; the displacement
// is counted from the instruction's last byte, as the CPU adds it to the
// advanced PC minus one.
Encoded EncodeInstruction(const Form& form, int64_t address, const int64_t values[2]);

// Whether the operand type carries bytes the source must supply.
bool OperandHasValue(int type);

}  // namespace orvane::s88asm
