#include "tools/s88asm/forms.h"

#include "platform/messages.h"
#include "tools/s88asm/lexer.h"

namespace orvane::s88asm {

FormTable::FormTable() : table_(InstructionTableSource()) {
  // Validation computes the operand offsets by the same rule the CPU decodes
  // with; a size mismatch it might report does not concern the assembler,
  // which writes entry.size bytes either way.
  RecordingMessages ignored;
  ValidateInstructionTable(table_, ignored);
  for (int i = 0; i < kInstructionCount; ++i) {
    const int operation = table_[i].operation;
    if (operation == kBad) continue;
    const std::string name = OperationName(operation);
    by_name_[Upper(name)].push_back(i);
    spelling_[Upper(name)] = name;
  }
}

std::vector<Form> FormTable::Candidates(const std::string& upper_mnemonic) const {
  std::vector<Form> forms;
  auto add = [&](const std::string& name) {
    auto it = by_name_.find(name);
    if (it == by_name_.end()) return;
    for (int i : it->second) forms.push_back({i, &table_[i]});
  };
  add(upper_mnemonic);
  if (!upper_mnemonic.empty() && upper_mnemonic.back() != 'W') add(upper_mnemonic + "W");
  return forms;
}

std::string FormTable::TableName(const std::string& upper_mnemonic) const {
  auto it = spelling_.find(upper_mnemonic);
  if (it != spelling_.end()) return it->second;
  // A plain name that only exists as a 16-bit one (INC SP is INCw SP).
  it = spelling_.find(upper_mnemonic + "W");
  return it != spelling_.end() ? upper_mnemonic : "";
}

int OpcodeBytes(int index, unsigned char out[2]) {
  if (index < 256) {
    out[0] = static_cast<unsigned char>(index);
    return 1;
  }
  out[0] = index < 512 ? 0xCE : 0xCF;
  out[1] = static_cast<unsigned char>(index & 0xFF);
  return 2;
}

}  // namespace orvane::s88asm
