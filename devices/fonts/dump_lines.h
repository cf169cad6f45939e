// The lines of the memory and EEPROM viewers' hexadecimal dumps, built as
// plain text with inline colour codes (dump_colours.h); the viewers' lists
// paint them with the run rule of coloured_runs.h.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace orvane {

inline constexpr int kDumpLines = 16;
inline constexpr int kDumpBytesPerLine = 16;
// The columns where a line's first byte is shown: its two hex digits, and its
// character. Byte n of the line is 3 * n and n columns further on.
inline constexpr int kDumpHexColumn = 5;  // after "F000 "
inline constexpr int kDumpCharColumn = kDumpHexColumn + 3 * kDumpBytesPerLine + 1;

// One byte as a viewer sees it: value -1 when there is no byte at the address.
struct DumpByte {
  int value;
  uint8_t access_flags;
};

// The text of one cell. Kind 0 is the value as two upper-case hex digits,
// kinds 1-3 the value's character in that character set (UTF-8). A value
// below 0 is "no byte": "--" for kind 0, "-" otherwise. Values above 0xFF show
// their low byte.
std::string FormatCell(int value, int kind);

// Fetches the byte at an address for a dump.
using DumpFetch = std::function<DumpByte(int address)>;

// The 16 lines of FillDumpList for the 256 bytes from start, characters in set
// kind (1-3). A line is the address of its first byte (4 hex digits) and a
// space; for each of its 16 bytes the byte's colour code, FormatCell(value, 0)
// and a space; one more space; then for each byte its colour code and
// FormatCell(value, kind).
std::array<std::string, kDumpLines> DumpLines(int kind, const DumpFetch& fetch, int start);

// Which byte of its line (0-15) a column of a dump line shows, in the hex
// digits (with the blank after them, which takes their colour) or in the
// characters; -1 for the address and the blank between the two halves.
int DumpByteAtColumn(int column);
// Whether a column lies in the characters rather than the hex digits.
inline bool DumpColumnInCharacters(int column) { return column >= kDumpCharColumn; }

}  // namespace orvane
