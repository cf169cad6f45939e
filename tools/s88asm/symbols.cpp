/*
 * Entries stay in first-definition order, and the map holds positions rather than pointers because
 * the vector may move when it grows. For the same reason, Entry() can invalidate pointers obtained
 * earlier.
 */
#include "tools/s88asm/symbols.h"

namespace orvane::s88asm {

SymbolEntry* SymbolTable::Find(const std::string& name) {
  auto it = index_.find(name);
  return it == index_.end() ? nullptr : &entries_[it->second];
}

SymbolEntry& SymbolTable::Entry(const std::string& name) {
  auto [it, added] = index_.emplace(name, entries_.size());
  if (added) {
    SymbolEntry entry;
    entry.name = name;
    entries_.push_back(std::move(entry));
  }
  return entries_[it->second];
}

int SymbolTable::DefinedIn(int pass) const {
  int count = 0;
  for (const SymbolEntry& e : entries_) count += e.pass == pass;
  return count;
}

}  // namespace orvane::s88asm
