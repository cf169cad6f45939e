#include "cpu/code_listing.h"

#include "cpu/disassembler.h"
#include "cpu/labels.h"

namespace orvane {

void CodeListing::Refresh(int pc) {
  if (!lines_.empty() && lines_.front().address <= pc && pc <= lines_.back().address) {
    Build(lines_.front().address);
    if (CarriesInstruction(pc)) return;
  }
  Build(pc);
}

void CodeListing::Build(int start) {
  lines_.clear();
  int a = start;
  // The bus has no addresses past FFFF: the list ends there instead of
  // wrapping round to 0000.
  for (int i = 0; i < kListingInstructions && a <= 0xFFFF; ++i) {
    const std::string& label = labels_.At(a);
    if (!label.empty()) lines_.push_back({a, true, label + ":"});
    DisassembledLine line = disassembler_.DisassembleLine(a);
    lines_.push_back({a, false, std::move(line.text)});
    a = line.next_address;
  }
  // Label lines come on top of the instructions, so 26 of them can give up to 52 lines.
  if (lines_.size() > kListingLines) lines_.resize(kListingLines);
}

// Only an instruction line counts: a label line at the end of the list may
// stand without its instruction, which the cut to 23 lines took away.
bool CodeListing::CarriesInstruction(int address) const {
  for (const ListingLine& line : lines_) {
    if (line.address == address && !line.label) return true;
  }
  return false;
}

}  // namespace orvane
