/*
 * Handles the memory accesses that the inline paths in the header pass on: SFRs, LCD RAM, unmapped
 * addresses, and kinds that are new or watched at an address. A marking access updates the flags,
 * makes the access through Read or Write, then leaves a note if it was watched. SFR accesses run
 * through the callback chains filled by AddCallback, which share the state block with the bus. LCD
 * writes that change a byte reach the observer. ResetMemory puts the block's memory regions back
 * without going through any of this.
 */
#include "core/bus.h"

#include <cstdio>
#include <cstring>

#include "core/emulation_error.h"

namespace orvane {

// clang-format off
const std::array<uint8_t, 256> kSfrMask = {
    0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x0F, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // FF00
    0x1F, 0x7F, 0x3F, 0x0F, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // FF10
    0xFF, 0x0F, 0x7F, 0xFF, 0x7F, 0xFF, 0x00, 0x00, 0xF0, 0x00, 0xC0, 0x00, 0xC0, 0x00, 0x00, 0x00,  // FF20
    0x1F, 0xFF, 0x1F, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // FF30
    0x7F, 0xFF, 0x03, 0xFF, 0x7F, 0x77, 0x00, 0x00, 0x7F, 0x7F, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00,  // FF40
    0xFF, 0x03, 0xFF, 0x03, 0xFF, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // FF50
    0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // FF60
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // FF70
    0x0F, 0xF0, 0x83, 0xFF, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // FF80
};
// clang-format on

namespace {

std::array<uint8_t, 256> MakeSfrResetTable() {
  std::array<uint8_t, 256> t{};
  t[0x00] = 0x30;
  for (int a = 0x33; a <= 0x36; ++a) t[a] = 0xFF;
  for (int a = 0x50; a <= 0x55; ++a) t[a] = 0xFF;
  t[0x62] = t[0x63] = 0xFF;
  for (int a = 0x73; a <= 0x77; ++a) t[a] = 0xFF;
  t[0x78] = 0x02;
  return t;
}

// The cast makes a negative address print as its two's complement: -1 gives FFFFFFFF, and 0x10000
// gives 00010000.
std::string Hex8(int32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "%08X", static_cast<uint32_t>(value));
  return text;
}

}  // namespace

const std::array<uint8_t, 256> kSfrReset = MakeSfrResetTable();

Bus::Bus(Machine& machine, StateBlock& state) : machine_(machine), state_(state) {}

void Bus::ThrowReadError(int32_t address) {
  throw EmulationError("Invalid address requested for read (" + Hex8(address) + ")");
}

void Bus::ThrowWriteError(int32_t address) {
  throw EmulationError("Invalid address requested for write (" + Hex8(address) + ")");
}

// Two statements fix the order, low byte first, which matters when an SFR read callback has side
// effects. Bytes 0x34 and 0x12 give 0x1234. At 0xFFFF the low byte is read before the second
// access throws.
uint16_t Bus::ReadWordApart(int32_t address, uint8_t kind) {
  const uint8_t low = ReadByte(address, kind);
  return static_cast<uint16_t>(low | ReadByte(address + 1, kind) << 8);
}

void Bus::WriteWordApart(int32_t address, uint16_t value, uint8_t kind) {
  WriteByte(address, static_cast<uint8_t>(value), kind);
  WriteByte(address + 1, static_cast<uint8_t>(value >> 8), kind);
}

uint8_t Bus::ReadMarking(int32_t address, uint8_t kind) {
  const bool watched = watch_.Mark(address, kind);
  const uint8_t value = Read(address);
  if (watched) watch_.Note(address, value, kind, AccessPc(state_.cpu));
  return value;
}

// The note holds the byte as the CPU sent it, before any SFR mask or callback changes it.
void Bus::WriteMarking(int32_t address, uint8_t value, uint8_t kind) {
  const bool watched = watch_.Mark(address, kind);
  Write(address, value);
  if (watched) watch_.Note(address, value, kind, AccessPc(state_.cpu));
}

uint8_t Bus::ReadOther(int32_t address) {
  if (address >= 0xFF00) {
    int o = address - 0xFF00;
    uint8_t v = state_.sfr[o];
    // Callbacks run in the order they were added, each taking the previous one's result. The mask
    // comes last, so unimplemented bits read as 0 whatever a callback returns.
    for (int i = 0; i < callback_counts_[kCallbackRead][o]; ++i) {
      v = callbacks_[kCallbackRead][o][i](machine_, o, v);
    }
    return v & kSfrMask[o];
  }
  int lcd = LcdStateOffset(address);
  if (lcd >= 0) return state_.lcd[lcd];
  return 0;  // 0xC000-0xEFFF, LCD columns past 0x42, 0xFD43-0xFEFF
}

void Bus::WriteOther(int32_t address, uint8_t value) {
  if (address >= 0xFF00) {
    sfr_written_ = true;
    MarkDevicesWritten();  // the callbacks write other SFRs and device fields too
    int o = address - 0xFF00;
    // Here the mask comes first and the callbacks' result is stored as it is. While they run, the
    // block still holds the SFR's old value.
    uint8_t v = value & kSfrMask[o];
    for (int i = 0; i < callback_counts_[kCallbackWrite][o]; ++i) {
      v = callbacks_[kCallbackWrite][o][i](machine_, o, v);
    }
    state_.sfr[o] = v;
    return;
  }
  int lcd = LcdStateOffset(address);
  if (lcd >= 0 && state_.lcd[lcd] != value) {
    state_.lcd[lcd] = value;
    // The block packs LCD pages by kLcdColumns, while the observer gets the address offset: 0xF905
    // is page 1, column 5, so it is told 0x105.
    written_pieces_ |= uint64_t{1} << ((kRamSize + lcd) / kWrittenPieceBytes);
    if (lcd_observer_) lcd_observer_(lcd_context_, address - 0xF800, value);
  }
  // ROM and the unmapped ranges ignore writes.
}

void Bus::AddCallback(CallbackDirection direction, int offset, SfrCallback callback) {
  SfrCallback* list = callbacks_[direction][offset];
  uint8_t& count = callback_counts_[direction][offset];
  // Adding a callback twice keeps one entry, and does not throw even when the list is full.
  for (int i = 0; i < count; ++i) {
    if (list[i] == callback) return;
  }
  if (count >= kMaxSfrCallbacks) {
    char text[64];
    std::snprintf(text, sizeof text, "Too many callbacks for address %04X", 0xFF00 + offset);
    throw EmulationError(text);
  }
  list[count++] = callback;
}

int Bus::CallbackCount(CallbackDirection direction, int offset) const {
  return callback_counts_[direction][offset];
}

void Bus::ResetMemory() {
  // The writes below bypass Write, so every piece is marked as written here.
  written_pieces_ = ~uint64_t{0};
  std::memset(state_.ram, 0, sizeof state_.ram);
  std::memset(state_.lcd, 0, sizeof state_.lcd);
  // Reset values are stored unmasked: offset 0x51 holds 0xFF but reads as 0x03. No callback runs.
  for (int o = 0; o < 256; ++o) state_.sfr[o] = kSfrMask[o] == 0 ? 0 : kSfrReset[o];
}

}  // namespace orvane
