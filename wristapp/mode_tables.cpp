/*
 * Converts ACBs between their byte layout and the Acb struct, and reaches the mode tables in the
 * state block's RAM by mode number. A table access first checks the mode, then forms a watch
 * address, then goes through RamByte, which turns the address into an index into state.ram. A mode
 * or address out of range throws EmulationError.
 */
#include "wristapp/mode_tables.h"

#include "core/emulation_error.h"
#include "core/state_block.h"

namespace orvane {

namespace {

// Low byte first: 0x34 followed by 0x12 gives 0x1234.
uint16_t Word(const AcbBytes& bytes, int at) {
  return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

void PutWord(AcbBytes& bytes, int at, uint16_t value) {
  bytes[at] = static_cast<uint8_t>(value);
  bytes[at + 1] = static_cast<uint8_t>(value >> 8);
}

// The tables lie back to back, so the address check alone would not catch a bad mode: Modelist
// entry 16 would be 0xF123, the first ACD byte.
int CheckedMode(int mode) {
  if (mode < 0 || mode >= kModeCount) throw EmulationError("Invalid mode number");
  return mode;
}

int RamOffset(int address) {
  if (address < 0xF000 || address >= 0xF000 + kRamSize) throw EmulationError("Not a RAM address");
  return address - 0xF000;
}

}  // namespace

Acb DecodeAcb(const AcbBytes& bytes) {
  Acb acb;
  acb.type = bytes[kAcbType];
  acb.instance = bytes[kAcbInstance];
  acb.asd_address = Word(bytes, kAcbAsdAddress);
  acb.database_address = Word(bytes, kAcbDatabaseAddress);
  acb.state_manager = Word(bytes, kAcbStateManager);
  acb.refresh_handler = Word(bytes, kAcbRefreshHandler);
  acb.banner_message = Word(bytes, kAcbBannerMessage);
  acb.code_address = Word(bytes, kAcbCodeAddress);
  return acb;
}

// The two single bytes and six words fill all 14 bytes, so an encoded ACB leaves no gaps.
AcbBytes EncodeAcb(const Acb& acb) {
  AcbBytes bytes{};
  bytes[kAcbType] = acb.type;
  bytes[kAcbInstance] = acb.instance;
  PutWord(bytes, kAcbAsdAddress, acb.asd_address);
  PutWord(bytes, kAcbDatabaseAddress, acb.database_address);
  PutWord(bytes, kAcbStateManager, acb.state_manager);
  PutWord(bytes, kAcbRefreshHandler, acb.refresh_handler);
  PutWord(bytes, kAcbBannerMessage, acb.banner_message);
  PutWord(bytes, kAcbCodeAddress, acb.code_address);
  return bytes;
}

uint8_t& RamByte(StateBlock& state, int address) { return state.ram[RamOffset(address)]; }

uint8_t RamByte(const StateBlock& state, int address) { return state.ram[RamOffset(address)]; }

uint8_t& ModelistEntry(StateBlock& state, int mode) {
  return RamByte(state, kModelistAddress + CheckedMode(mode));
}

uint8_t& AcdEntry(StateBlock& state, int mode) {
  return RamByte(state, kAcdTableAddress + CheckedMode(mode));
}

Acb ReadAcb(const StateBlock& state, int mode) {
  AcbBytes bytes;
  // For mode 2 the block starts at 0xF133 + 28 = 0xF14F.
  const int base = kAcbTableAddress + kAcbSize * CheckedMode(mode);
  for (int i = 0; i < kAcbSize; ++i) bytes[i] = RamByte(state, base + i);
  return DecodeAcb(bytes);
}

void WriteAcb(StateBlock& state, int mode, const Acb& acb) {
  const AcbBytes bytes = EncodeAcb(acb);
  // The mode is checked before the first byte is stored, so a bad mode leaves RAM unchanged.
  const int base = kAcbTableAddress + kAcbSize * CheckedMode(mode);
  for (int i = 0; i < kAcbSize; ++i) RamByte(state, base + i) = bytes[i];
}

}  // namespace orvane
