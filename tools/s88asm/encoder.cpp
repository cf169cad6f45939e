/*
 * Builds the bytes of an instruction from an already chosen form and its operand values.
 * EncodeInstruction writes the opcode bytes, then has OperandBytes range-check each operand that
 * carries a value and store it at the offset held in the table entry. A value that does not fit
 * comes back as text in the result, next to a size that is valid either way.
 */
#include "tools/s88asm/encoder.h"

#include <cstdio>

#include "tools/s88asm/expression.h"

namespace orvane::s88asm {

namespace {

bool IsRelativeBranch(int operation) {
  return operation == kJrs || operation == kJrl || operation == kCars || operation == kCarl ||
         operation == kDjr;
}

std::string FitError(int64_t value, const char* what) {
  return "value " + std::to_string(value) + " does not fit in " + what;
}

// Value check and encoding of one operand, by its type and operation.
std::string OperandBytes(int operation, int type, int64_t value, int64_t last_byte, uint8_t* out) {
  if (IsRelativeBranch(operation)) {
    if (value < 0 || value > 0xFFFF)
      return "branch target " + std::to_string(value) + " is not an address";
    // A two-byte branch at 0x0100 has last_byte 0x0101: target 0x0110 gives 15, and a branch to
    // itself gives -1, stored as 0xFF.
    const int64_t distance = value - last_byte;
    if (type == kImm16) {
      // The 16-bit displacement reaches the whole address space by wrapping.
      out[0] = static_cast<uint8_t>(distance);
      // From last byte 0x0002 to target 0xFFFF the distance 65533 is stored as FD FF, which is -3
      // when read as signed.
      out[1] = static_cast<uint8_t>(distance >> 8);
      return "";
    }
    if (distance < -128 || distance > 127) {
      return "branch target " + AddressText(value) + " is out of reach: distance " +
             std::to_string(distance) + ", must be -128 to 127";
    }
    out[0] = static_cast<uint8_t>(distance);
    return "";
  }
  switch (type) {
    case kIxDisp:
    case kIyDisp:
    case kSpDisp:
      if (value < -128 || value > 127) {
        return "displacement " + std::to_string(value) + " does not fit in a signed byte";
      }
      break;
    case kImm8:
      if ((operation == kJp || operation == kInt) && (value < 0 || value > 0xFF)) {
        // These jump through the word at 00nn; a code address here is a mistake.
        return "vector cell " + std::to_string(value) + " is not 0 to 255 (" +
               OperationName(operation) + " nn goes through the word at 00nn)";
      }
      // Signed and unsigned readings both pass, since -1 and 255 give the same byte 0xFF; 256 is
      // refused rather than cut to 0.
      if (value < -128 || value > 0xFF) return FitError(value, "a byte");
      break;
    case kBrAddr:
      if (value < 0 || value > 0xFF) return FitError(value, "a byte ([BR:nn] takes the low byte)");
      break;
    case kImm16:
      if (value < -32768 || value > 0xFFFF) return FitError(value, "a word");
      break;
    case kAbs16:
      if (value < 0 || value > 0xFFFF)
        return "address " + std::to_string(value) + " is not 0 to 0xFFFF";
      break;
    default:
      return "";
  }
  out[0] = static_cast<uint8_t>(value);
  // Words are stored low byte first, so 0x1234 becomes 34 12.
  if (OperandTypeBytes(type) == 2) out[1] = static_cast<uint8_t>(value >> 8);
  return "";
}

}  // namespace

// Relies on the operand types from kIxDisp to kAbs16 being contiguous in their enum;
// Pass::Instruction uses the same test to decide which operands to evaluate.
bool OperandHasValue(int type) { return type >= kIxDisp && type <= kAbs16; }

Encoded EncodeInstruction(const Form& form, int64_t address, const int64_t values[2]) {
  Encoded encoded;
  const InstructionEntry& e = *form.entry;
  encoded.size = e.size;
  for (int i = 0; i < 4; ++i) encoded.bytes[i] = 0;
  unsigned char opcode[2];
  const int opcode_size = OpcodeBytes(form.index, opcode);
  for (int i = 0; i < opcode_size; ++i) encoded.bytes[i] = opcode[i];

  const int types[2] = {e.operand_type1, e.operand_type2};
  const int offsets[2] = {e.operand1_offset, e.operand2_offset};
  const int64_t last_byte = address + e.size - 1;
  for (int i = 0; i < 2; ++i) {
    if (!OperandHasValue(types[i])) continue;
    const std::string error =
        OperandBytes(e.operation, types[i], values[i], last_byte, encoded.bytes + offsets[i]);
    // The first operand's error wins when both operands fail.
    if (!error.empty() && encoded.error.empty()) encoded.error = error;
  }
  return encoded;
}

}  // namespace orvane::s88asm
