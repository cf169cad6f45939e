/*
 * Turns the numbers typed in the dialog into a range, then walks the address space from its start.
 * Each disassembled instruction gives the address of the next, so both ways of ending a listing
 * share one step and differ in when they stop.
 */
#include "wristapp/disassembly_listing.h"

#include "core/typed_hex.h"
#include "cpu/disassembler.h"
#include "cpu/labels.h"

namespace orvane {

namespace {

constexpr int kLastAddress = 0xFFFF;

}  // namespace

int64_t DialogHexNumber(std::string_view text) { return TypedHexOrZero(text); }

DisassemblyRange DialogRange(std::string_view start, std::string_view end, std::string_view lines,
                             bool by_end_address) {
  DisassemblyRange range;
  range.start = static_cast<int>(DialogHexNumber(start) & 0xFFFF);
  range.end = static_cast<int>(DialogHexNumber(end) & 0xFFFF);
  range.lines = DialogHexNumber(lines);
  range.by_end_address = by_end_address;
  return range;
}

std::vector<std::string> DisassemblyListing(Disassembler& disassembler, const Labels& labels,
                                            const DisassemblyRange& range) {
  std::vector<std::string> lines;
  auto list = [&](int address) {
    const std::string& label = labels.At(address);
    if (!label.empty()) lines.push_back(label + ":");
    DisassembledLine line = disassembler.DisassembleLine(address);
    lines.push_back(std::move(line.text));
    return line.next_address;  // not wrapped: past FFFF after the last instruction
  };
  if (range.by_end_address) {
    if (range.end < range.start) return lines;
    // The end limits where an instruction begins: with end 8001, a three-byte instruction at 8000
    // is still listed whole.
    for (int address = range.start; address <= range.end && address <= kLastAddress;) {
      address = list(address);
    }
  } else {
    // This counts one byte per instruction, so FFF0 with F lines passes; longer instructions are
    // stopped by the loop's address test.
    if (range.start + range.lines > kLastAddress) return lines;
    int address = range.start;
    for (int64_t n = 0; n < range.lines && address <= kLastAddress; ++n) address = list(address);
  }
  return lines;
}

}  // namespace orvane
