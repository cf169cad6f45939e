// One box of a register window: some bits of one byte of the state block, the
// way the box writes them, and where the box stands. The device windows are
// tables of these rows, so no register is read or written by hand-copied code.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "core/state_block.h"

namespace orvane {

enum class FieldFormat {
  kHex,      // edit: upper-case hexadecimal, one digit per four bits
  kDecimal,  // edit: decimal
  kFlag,     // check box: one bit, ticked = 1
  kLevel,    // track bar over the field's range, with its value in hex beside it
};

struct RegisterField {
  const char* control;  // object name of the box: "EditDivider", "CB_TMRUN"
  const char* caption;  // the check box's text, or the label beside the box
  int offset;           // byte of the state block
  int shift;            // lowest bit of the field in that byte
  int width;            // bits
  FieldFormat format;
  int row;                      // place in the window's grid (an edit takes its label's
  int column;                   // cell and the one to its right)
  const char* group = nullptr;  // caption of the group box it sits in, if any
};

// Offset in the state block of an SFR, named as the devices name theirs: by
// its address less 0xFF00 (0x40 for 0xFF40).
constexpr int SfrByte(int sfr) { return static_cast<int>(offsetof(StateBlock, sfr)) + sfr; }

constexpr int FieldMask(const RegisterField& field) {
  return ((1 << field.width) - 1) << field.shift;
}
constexpr int FieldMax(const RegisterField& field) { return (1 << field.width) - 1; }

inline int ReadField(const StateBlock& state, const RegisterField& field) {
  return (StateBytes(state)[field.offset] >> field.shift) & FieldMax(field);
}

// Stores the low bits of the value that fit the field; the byte's other bits
// are kept, so a number too large for its box never reaches a neighbour.
void WriteField(StateBlock& state, const RegisterField& field, int value);

// The text an edit shows for a value: hexadecimal as wide as the field (two
// digits for a byte, one for four bits), decimal without padding.
std::string FieldText(const RegisterField& field, int value);

// The value of an edit's text: hexadecimal boxes read it as typed hex, decimal
// boxes as a signed decimal integer; a text that is not a number gives 0. The
// result is not yet cut to the field (WriteField does that).
int ParseFieldText(const RegisterField& field, std::string_view text);

}  // namespace orvane
