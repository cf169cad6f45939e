/*
 * Resolves an address by range against the ROM array and the state block. The Machine overloads
 * fetch these and forward, and the word reads join two byte reads.
 */
#include "devices/fonts/peek.h"

#include "machine/machine.h"

namespace orvane {

uint8_t PeekByte(const std::array<uint8_t, kRomSize>& rom, const StateBlock& state,
                 int32_t address) {
  if (address < 0 || address > 0xFFFF) return 0;
  if (address < kRomSize) return rom[address];
  if (address >= 0xF000 && address < 0xF800) return state.ram[address - 0xF000];
  if (address >= 0xFF00) {
    int offset = address - 0xFF00;
    return state.sfr[offset] & kSfrMask[offset];
  }
  // The gap 0xC000-0xEFFF also gets here; a negative offset means no stored byte.
  int lcd = LcdStateOffset(address);
  return lcd >= 0 ? state.lcd[lcd] : 0;
}

uint8_t PeekByte(Machine& machine, int32_t address) {
  return PeekByte(machine.bus().rom(), machine.state(), address);
}

uint16_t PeekWord(Machine& machine, int32_t address) {
  // Widened so that address + 1 cannot overflow at INT32_MAX. Address -1 gives low byte 0 and high
  // byte rom[0].
  int64_t next = static_cast<int64_t>(address) + 1;
  uint8_t high = next > 0xFFFF ? 0 : PeekByte(machine, static_cast<int32_t>(next));
  return static_cast<uint16_t>(PeekByte(machine, address) | high << 8);
}

uint8_t PeekEepromByte(const StateBlock& state, int32_t address) {
  if (address < 0 || address >= kEepromSize) return 0xFF;
  return state.eeprom[address];
}

uint8_t PeekEepromByte(Machine& machine, int32_t address) {
  return PeekEepromByte(machine.state(), address);
}

uint16_t PeekEepromWord(Machine& machine, int32_t address) {
  int64_t next = static_cast<int64_t>(address) + 1;
  // At 0x7FFF a last byte of 0x12 reads as 0xFF12.
  uint8_t high = next >= kEepromSize ? 0xFF : PeekEepromByte(machine, static_cast<int32_t>(next));
  return static_cast<uint16_t>(PeekEepromByte(machine, address) | high << 8);
}

}  // namespace orvane
