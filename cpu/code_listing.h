// The CPU window's code list: the code from a start address on, a label line
// before each instruction line whose address has a label, each line carrying
// its address. The list follows PC: it keeps its start while one of its
// instruction lines carries PC, and is decoded again at every refresh, so
// that it shows the code under it as it is now (a loaded state, code written
// into RAM).
#pragma once

#include <string>
#include <vector>

namespace orvane {

class Disassembler;
class Labels;

struct ListingLine {
  int address;
  bool label;        // a label line, "name:", before its instruction line
  std::string text;  // an instruction line as DisassembleLine writes it
};

inline constexpr int kListingInstructions = 26;  // decoded from the start
inline constexpr int kListingLines = 23;         // kept of their lines

class CodeListing {
 public:
  CodeListing(Disassembler& disassembler, const Labels& labels)
      : disassembler_(disassembler), labels_(labels) {}

  // While PC lies between the first and the last line's addresses, the list
  // is decoded again from its first address; when no instruction line then
  // carries PC (none does, or only a label line cut from its instruction at
  // the end), or PC lies outside, it is built afresh from PC. The list stops
  // at FFFF.
  void Refresh(int pc);
  // Emptied: the next refresh builds the list from PC.
  void Clear() { lines_.clear(); }
  // The code from another address (a frame of the call stack); the next
  // refresh goes back to PC unless PC lies in it.
  void ShowFrom(int address) { Build(address); }

  const std::vector<ListingLine>& lines() const { return lines_; }

 private:
  void Build(int start);
  bool CarriesInstruction(int address) const;

  Disassembler& disassembler_;
  const Labels& labels_;
  std::vector<ListingLine> lines_;
};

}  // namespace orvane
