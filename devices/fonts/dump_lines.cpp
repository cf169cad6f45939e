/*
 * Turns 256 fetched bytes into sixteen lines of hex and characters, each cell preceded by an
 * unprinted colour byte, and maps a column counted without those bytes back to the byte shown
 * there.
 */
#include "devices/fonts/dump_lines.h"

#include <cstdio>

#include "devices/fonts/dump_colours.h"
#include "devices/fonts/glyphs.h"

namespace orvane {

std::string FormatCell(int value, int kind) {
  // Tested before the masking below, which would turn -1 into FF.
  if (value < 0) return kind == 0 ? "--" : "-";
  if (kind == 0) {
    char text[4];
    std::snprintf(text, sizeof text, "%02X", static_cast<unsigned>(value & 0xFF));
    return text;
  }
  return GlyphText(value & 0xFF, kind);
}

std::array<std::string, kDumpLines> DumpLines(int kind, const DumpFetch& fetch, int start) {
  std::array<std::string, kDumpLines> lines;
  for (int l = 0; l < kDumpLines; ++l) {
    const int first = start + l * kDumpBytesPerLine;
    DumpByte bytes[kDumpBytesPerLine];
    // Each address is fetched once, so both halves of the line show the same value and colour.
    for (int i = 0; i < kDumpBytesPerLine; ++i) bytes[i] = fetch(first + i);

    char address[16];
    std::snprintf(address, sizeof address, "%04X ", static_cast<unsigned>(first));
    std::string& line = lines[l];
    line = address;
    for (const DumpByte& b : bytes) {
      line += static_cast<char>(ColourCodeOfAccess(b.access_flags));
      line += FormatCell(b.value, 0);
      line += ' ';
    }
    line += ' ';
    for (const DumpByte& b : bytes) {
      line += static_cast<char>(ColourCodeOfAccess(b.access_flags));
      line += FormatCell(b.value, kind);
    }
  }
  return lines;
}

int DumpByteAtColumn(int column) {
  // Column 10 gives (10 - 5) / 3 = 1, the blank after byte 1's digits; column 53, between the
  // halves, gives -1.
  if (column >= kDumpHexColumn && column < kDumpHexColumn + 3 * kDumpBytesPerLine) {
    return (column - kDumpHexColumn) / 3;
  }
  if (column >= kDumpCharColumn && column < kDumpCharColumn + kDumpBytesPerLine) {
    return column - kDumpCharColumn;
  }
  return -1;
}

}  // namespace orvane
