// The report window's disassembly listing of a range of the CPU address
// space, chosen in the Disassembler dialog by start and end address or by
// start address and number of lines; orvane-cli --disassemble prints the
// same lines for a START..END range.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orvane {

class Disassembler;
class Labels;

struct DisassemblyRange {
  int start = 0;               // 0-FFFF
  bool by_end_address = true;  // "End address (hex)", else "Nb line (hex)"
  int end = 0;                 // 0-FFFF
  int64_t lines = 0;           // instructions to list
};

// A number typed in the dialog: hexadecimal without prefix, blanks around it
// allowed; text that is not such a number, or one past 32 bits, counts as 0.
int64_t DialogHexNumber(std::string_view text);

// The range the dialog's three boxes give. Addresses are 16 bits: a number
// typed past FFFF keeps its low 16 bits.
DisassemblyRange DialogRange(std::string_view start, std::string_view end, std::string_view lines,
                             bool by_end_address);

// One line per instruction as DisassembleLine makes it, each instruction
// with a label preceded by a line of the label and ":", as in the CPU
// window's listing.
// - By end address: nothing when the end is below the start; otherwise the
//   instruction at the start, and then the next one for as long as its
//   address is neither above the end nor past FFFF.
// - By lines: nothing when start + lines passes FFFF; otherwise that many
//   instructions, ending early when the next address would pass FFFF
//   instead of wrapping round to 0000.
std::vector<std::string> DisassemblyListing(Disassembler& disassembler, const Labels& labels,
                                            const DisassemblyRange& range);

}  // namespace orvane
