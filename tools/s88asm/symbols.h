// Labels and constants. The assembler walks the source several times; each
// symbol remembers the walk that last defined it, which tells a second
// definition in the same walk from the same definition met again.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace orvane::s88asm {

struct SymbolEntry {
  std::string name;
  int64_t value = 0;
  bool is_label = true;
  int pass = 0;         // the walk that last defined it
  int line = -1;        // the statement that defines it
  std::string section;  // the section a label stands in
};

class SymbolTable {
 public:
  SymbolEntry* Find(const std::string& name);
  // Adds the symbol or returns the existing entry.
  SymbolEntry& Entry(const std::string& name);
  // Symbols in the order they were first defined.
  const std::vector<SymbolEntry>& entries() const { return entries_; }
  int DefinedIn(int pass) const;

 private:
  std::vector<SymbolEntry> entries_;
  std::unordered_map<std::string, size_t> index_;
};

}  // namespace orvane::s88asm
