// The CPU window's register boxes and what its commit writes: only the
// registers and flags the user changed since the window's last refresh, so
// that a command given in the middle of a run never writes stale values back.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "core/state_block.h"

namespace orvane {

// A register box: its control name, its register's offset in the state
// block, and its width in hexadecimal digits (2 for a byte, 4 for a word).
struct RegisterBox {
  const char* name;
  int offset;
  int digits;
};

// In the order a commit writes them.
inline constexpr RegisterBox kRegisterBoxes[] = {
    {"EditA", 0x30, 2},  {"EditB", 0x31, 2},  {"EditH", 0x33, 2},  {"EditL", 0x32, 2},
    {"EditIX", 0x36, 4}, {"EditIY", 0x38, 4}, {"EditPC", 0x3A, 4}, {"EditSP", 0x3C, 4},
    {"EditXP", 0x34, 2}, {"EditYP", 0x35, 2}, {"EditBR", 0x3E, 2}, {"EditNB", 0x3F, 2},
    {"EditCB", 0x40, 2}, {"EditEP", 0x41, 2},
};
inline constexpr int kRegisterBoxCount = sizeof kRegisterBoxes / sizeof kRegisterBoxes[0];

inline constexpr int kScOffset = 0x42;  // flags Z C V N D U I0 I1 from bit 0
inline constexpr int kCcOffset = 0x43;  // F0-F3 in bits 0-3

// The register a box shows.
uint16_t RegisterBoxValue(const StateBlock& state, const RegisterBox& box);

struct RegisterEdits {
  // By the index in kRegisterBoxes: the value typed, for a box the user
  // changed; it is stored truncated to the register's width.
  std::array<std::optional<uint32_t>, kRegisterBoxCount> values;
  // Flag boxes the user changed (bit n for box n) and the ticks they show.
  uint8_t sc_changed = 0, sc_ticked = 0;
  uint8_t cc_changed = 0, cc_ticked = 0;
};

// Writes the edits into the block in the commit order: the register boxes,
// then SC, then CC. A changed flag box sets or clears its bit and leaves the
// others as the machine has them; writing CC clears its bits 4-7. A PC that
// differs from the machine's drops the instruction in flight (and wakes a
// halted CPU): the next clock starts the instruction at the new PC from its
// boundary, instead of finishing the old one at the new address. An
// interrupt entry in flight is kept, and returns to the new PC.
void ApplyRegisterEdits(StateBlock& state, const RegisterEdits& edits);

}  // namespace orvane
