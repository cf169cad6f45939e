#include "machine/debug/register_edits.h"

#include "cpu/instruction_table.h"

namespace orvane {

namespace {

constexpr int kPcOffset = 0x3A;

uint8_t* Bytes(StateBlock& state) { return reinterpret_cast<uint8_t*>(&state); }

}  // namespace

uint16_t RegisterBoxValue(const StateBlock& state, const RegisterBox& box) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(&state);
  if (box.digits == 2) return bytes[box.offset];
  return static_cast<uint16_t>(bytes[box.offset] | bytes[box.offset + 1] << 8);
}

void ApplyRegisterEdits(StateBlock& state, const RegisterEdits& edits) {
  uint8_t* bytes = Bytes(state);
  for (int i = 0; i < kRegisterBoxCount; ++i) {
    if (!edits.values[i]) continue;
    const RegisterBox& box = kRegisterBoxes[i];
    const uint32_t value = *edits.values[i];
    if (box.digits == 2) {
      bytes[box.offset] = static_cast<uint8_t>(value);
      continue;
    }
    const uint16_t word = static_cast<uint16_t>(value);
    CpuState& cpu = state.cpu;
    if (box.offset == kPcOffset && word != cpu.regs.pc && cpu.operation != kTrap) {
      // Set next statement: the old instruction would otherwise complete at
      // the new PC plus its own size, with its own effect. An interrupt entry
      // in flight goes on: it pushes the new PC, so the handler returns there.
      cpu.clocks_needed = 0;
      cpu.clocks_done = 0;
      cpu.halted = 0;
    }
    bytes[box.offset] = static_cast<uint8_t>(word);
    bytes[box.offset + 1] = static_cast<uint8_t>(word >> 8);
  }
  if (edits.sc_changed) {
    bytes[kScOffset] = static_cast<uint8_t>((bytes[kScOffset] & ~edits.sc_changed) |
                                            (edits.sc_ticked & edits.sc_changed));
  }
  if (edits.cc_changed & 0x0F) {
    bytes[kCcOffset] = static_cast<uint8_t>(
        ((bytes[kCcOffset] & ~edits.cc_changed) | (edits.cc_ticked & edits.cc_changed)) & 0x0F);
  }
}

}  // namespace orvane
