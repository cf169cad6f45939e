// Side-effect-free reads of the CPU address space and of the EEPROM for the
// windows, the reports and the link: no SFR callbacks run and no access flag
// is marked, so the memory viewer shows only what the emulated program did.
#pragma once

#include <array>
#include <cstdint>

#include "core/bus.h"
#include "core/state_block.h"

namespace orvane {

class Machine;

// ROM 0x0000-0xBFFF; RAM 0xF000-0xF7FF; LCD RAM 0xF800-0xFD42 with columns
// above 0x42 reading 0; SFRs as the stored byte AND the bus mask; everything
// else, addresses outside 0-0xFFFF included, reads 0.
uint8_t PeekByte(const std::array<uint8_t, kRomSize>& rom, const StateBlock& state,
                 int32_t address);
uint8_t PeekByte(Machine& machine, int32_t address);
// Low byte at address, high byte at address + 1 (0 past 0xFFFF).
uint16_t PeekWord(Machine& machine, int32_t address);

// The EEPROM contents at 0x0000-0x7FFF. Outside it reads 0xFF, what an erased
// EEPROM holds, so nothing past the end is mistaken for data.
uint8_t PeekEepromByte(const StateBlock& state, int32_t address);
uint8_t PeekEepromByte(Machine& machine, int32_t address);
uint16_t PeekEepromWord(Machine& machine, int32_t address);

}  // namespace orvane
