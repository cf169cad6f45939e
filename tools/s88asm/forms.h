// The instruction forms the assembler can write, taken from the emulator's
// own instruction table, so that the two can never disagree.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "cpu/instruction_table.h"

namespace orvane::s88asm {

struct Form {
  int index;                      // table index 0-767
  const InstructionEntry* entry;  // with operand offsets filled in
};

class FormTable {
 public:
  FormTable();

  // Forms an upper-case mnemonic can name: its own, and for a plain name such
  // as LD also those of the 16-bit name (LDw), since the operands tell them
  // apart. Empty for an unknown mnemonic.
  std::vector<Form> Candidates(const std::string& upper_mnemonic) const;
  // The table's spelling of a mnemonic ("LDW" -> "LDw"); empty if unknown.
  std::string TableName(const std::string& upper_mnemonic) const;

 private:
  InstructionTable table_;
  std::map<std::string, std::vector<int>> by_name_;
  std::map<std::string, std::string> spelling_;
};

// The opcode bytes of a table index: one byte, or the CE / CF prefix and one.
int OpcodeBytes(int index, unsigned char out[2]);

}  // namespace orvane::s88asm
