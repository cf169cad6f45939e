/*
 * Turns instruction table entries and the bytes at an address into listing text. DisassembleLine
 * finds the entry through DecodeIndex, prints the address and bytes, and leaves the rest to
 * InstructionText, which has OperandText put a number or label into each operand type's name. Code
 * bytes are fetched through Byte, so the kept range set by DisassembleBytes redirects the whole
 * chain to a saved copy for that one call.
 */
#include "cpu/disassembler.h"

#include <cstdio>

#include "core/bus.h"
#include "cpu/labels.h"

namespace orvane {

namespace {

// The digits are a minimum width: Hex(0x1F, 4) gives 001F.
std::string Hex(int value, int digits) {
  char text[8];
  std::snprintf(text, sizeof text, "%0*X", digits, value);
  return text;
}

}  // namespace

Disassembler::Disassembler(Bus& bus, const InstructionTable& table, const Labels& labels)
    : bus_(bus), table_(table), labels_(labels) {}

// A listing near the top of memory may reach past FFFF; those bytes read 0
// rather than ending the listing with an error.
uint8_t Disassembler::Byte(int address) {
  // An address outside the kept range falls through to memory.
  if (kept_bytes_ && address >= kept_start_ && address < kept_start_ + kept_count_) {
    return kept_bytes_[address - kept_start_];
  }
  if (address < 0 || address > 0xFFFF) return 0;
  return bus_.ReadByte(address, kAccessNone);
}

int Disassembler::DecodeIndex(int address) { return TableIndexOf(Byte(address), Byte(address + 1)); }

std::string Disassembler::OperandText(int operation, int type, int address, int offset) {
  if (type == kNoOperand) return "";
  std::string name = OperandTypeName(type);
  int v, c;
  // The longer pattern must be tested first, because "nn" is also found inside "nnnn". A name with
  // neither, such as a register, is the finished text.
  if (name.find("nnnn") != std::string::npos) {
    v = Byte(address + offset) | Byte(address + offset + 1) << 8;
    c = 2;
  } else if (name.find("nn") != std::string::npos) {
    v = Byte(address + offset);
    c = 1;
  } else {
    return name;
  }
  auto named = [this](int target) {
    const std::string& label = labels_.At(target);
    return label.empty() ? Hex(target, 4) : label;
  };
  std::string replacement;
  // JP nn jumps through the vector cell 00nn, not to a relative target, so its
  // byte is shown as a plain number.
  const bool relative = operation >= kJrs && operation <= kCarl && operation != kJp;
  if (relative && type != kAbs16) {
    int d = c == 1 ? static_cast<int8_t>(v) : v;
    // Displacements count from the instruction's last byte: JRS at 0100 with displacement 05 goes
    // to 0100 + 5 + 1 = 0106. A CE prefix makes the instruction one byte longer, so the same jump
    // behind it reaches 0107.
    int target = address + d + c + (Byte(address) == 0xCE ? 1 : 0);
    replacement = named(target & 0xFFFF);
  } else if (type == kAbs16) {
    replacement = named(v);
  } else {
    replacement = Hex(v, 2 * c);
  }
  const char* pattern = c == 2 ? "nnnn" : "nn";
  name.replace(name.find(pattern), c == 2 ? 4 : 2, replacement);
  return name;
}

std::string Disassembler::InstructionText(const InstructionEntry& entry, int address) {
  std::string op1 = OperandText(entry.operation, entry.operand_type1, address, entry.operand1_offset);
  std::string op2 = OperandText(entry.operation, entry.operand_type2, address, entry.operand2_offset);
  char head[16];
  std::snprintf(head, sizeof head, "%-4s ", OperationName(entry.operation));
  std::string text = head + op1;
  if (!op2.empty()) text += ", " + op2;
  return text;
}

DisassembledLine Disassembler::DisassembleLine(int address) {
  const InstructionEntry& entry = table_[DecodeIndex(address)];
  std::string bytes;
  for (int i = 0; i < entry.size; ++i) bytes += Hex(Byte(address + i), 2) + " ";
  // The longest table entries have four bytes, printed as three characters each, so 12 columns
  // keep the instruction text aligned.
  char head[40];
  std::snprintf(head, sizeof head, "%4X %-12s", address, bytes.c_str());
  return {head + InstructionText(entry, address), address + entry.size};
}

DisassembledLine Disassembler::DisassembleBytes(int address, const uint8_t* bytes, int count) {
  kept_bytes_ = bytes;
  kept_start_ = address;
  kept_count_ = count;
  DisassembledLine line = DisassembleLine(address);
  // Later calls must read memory again, and the caller's buffer need not outlive this call.
  kept_bytes_ = nullptr;
  return line;
}

std::string Disassembler::InstructionInFlightText(const CpuState& cpu) {
  if (cpu.clocks_needed == 0) return "";
  if (cpu.operation == kTrap) return "Vector " + Hex(cpu.operand1.value, 2);
  if (cpu.table_index < 0 || cpu.table_index >= kInstructionCount ||
      cpu.operation >= kOperationCount) {
    return "";
  }
  return InstructionText(table_[cpu.table_index], cpu.instruction_address);
}

}  // namespace orvane
