// The memory bus: the CPU's 16-bit address space over the ROM image and the
// RAM, LCD RAM and SFR regions of the state block, with SFR masks, SFR
// callbacks, the access flags the memory viewer shows, and beside them the
// debugger's watch table and last writers.
#pragma once

#include <array>
#include <cstdint>

#include "core/access_watch.h"
#include "core/state_block.h"

namespace orvane {

class Machine;

// An SFR callback: takes the SFR offset (address - 0xFF00) and a byte, returns
// the byte to pass on (reads) or to store (writes).
using SfrCallback = uint8_t (*)(Machine& machine, int offset, uint8_t value);

// Told of every LCD RAM byte that changes: the offset from 0xF800 and the value.
using LcdWriteObserver = void (*)(void* context, int offset, uint8_t value);

enum AccessKind : uint8_t {
  kAccessNone = 0,
  kAccessRead = 1,
  kAccessFetch = 2,
  kAccessWrite = 4,
};

enum CallbackDirection { kCallbackRead = 0, kCallbackWrite = 1 };

inline constexpr int kRomSize = 49152;
inline constexpr int kMaxSfrCallbacks = 8;

// Implemented bits of each SFR, and its value after reset.
extern const std::array<uint8_t, 256> kSfrMask;
extern const std::array<uint8_t, 256> kSfrReset;

class Bus {
 public:
  Bus(Machine& machine, StateBlock& state);

  // Addresses are wider than 16 bits so that arithmetic running past 0xFFFF
  // is caught here instead of wrapping.
  // Every access of the CPU goes through these two: they are the one place
  // where watchpoints on the CPU space are tested and writers are noted.
  uint8_t ReadByte(int32_t address, uint8_t kind) {
    if (static_cast<uint32_t>(address) > 0xFFFF) ThrowReadError(address);
    const bool watched = watch_.Mark(address, kind);
    uint8_t value;
    if (address < kRomSize) {
      value = rom_[address];
    } else if (address >= 0xF000 && address < 0xF800) {
      value = state_.ram[address - 0xF000];
    } else {
      value = ReadOther(address);
    }
    if (watched) [[unlikely]] watch_.Note(address, value, kind, AccessPc(state_.cpu));
    return value;
  }
  // Only the CPU writes with kind 4, and so notes the writer: the address of
  // the instruction in flight (DebugAids charges an interrupt entry's pushes
  // to the address it interrupted once the entry completes). The windows'
  // own writes (kind 0) leave it alone.
  void WriteByte(int32_t address, uint8_t value, uint8_t kind) {
    if (static_cast<uint32_t>(address) > 0xFFFF) ThrowWriteError(address);
    const bool watched = watch_.MarkWrite(address, kind, state_.cpu.instruction_address);
    if (address >= 0xF000 && address < 0xF800) {
      state_.ram[address - 0xF000] = value;
    } else {
      WriteOther(address, value);
    }
    if (watched) [[unlikely]] watch_.Note(address, value, kind, AccessPc(state_.cpu));
  }
  uint16_t ReadWord(int32_t address, uint8_t kind) {
    uint8_t low = ReadByte(address, kind);
    return static_cast<uint16_t>(low | ReadByte(address + 1, kind) << 8);
  }
  void WriteWord(int32_t address, uint16_t value, uint8_t kind) {
    WriteByte(address, static_cast<uint8_t>(value), kind);
    WriteByte(address + 1, static_cast<uint8_t>(value >> 8), kind);
  }

  void AddCallback(CallbackDirection direction, int offset, SfrCallback callback);
  int CallbackCount(CallbackDirection direction, int offset) const;

  // RAM and LCD RAM to zero, SFRs to their reset values. The display is not told.
  void ResetMemory();
  void ClearAccessFlags() { watch_.ClearSeen(); }

  std::array<uint8_t, kRomSize>& rom() { return rom_; }
  const std::array<uint8_t, kRomSize>& rom() const { return rom_; }
  // The OR of the access kinds seen at each address since the last clear.
  AccessWatch<65536>::SeenFlags access_flags() const { return watch_.seen(); }
  // The access flags' table, with the watched kinds and the last writers of
  // the CPU space beside them (machine/debug fills those).
  AccessWatch<65536>& watch() { return watch_; }
  const AccessWatch<65536>& watch() const { return watch_; }

  void SetLcdWriteObserver(LcdWriteObserver observer, void* context) {
    lcd_observer_ = observer;
    lcd_context_ = context;
  }

 private:
  uint8_t ReadOther(int32_t address);
  void WriteOther(int32_t address, uint8_t value);
  [[noreturn]] static void ThrowReadError(int32_t address);
  [[noreturn]] static void ThrowWriteError(int32_t address);

  Machine& machine_;
  StateBlock& state_;
  std::array<uint8_t, kRomSize> rom_{};
  AccessWatch<65536> watch_;
  SfrCallback callbacks_[2][256][kMaxSfrCallbacks] = {};
  uint8_t callback_counts_[2][256] = {};
  LcdWriteObserver lcd_observer_ = nullptr;
  void* lcd_context_ = nullptr;
};

// LCD RAM offset in the state block of a CPU address 0xF800-0xFD42, or -1 when
// the address shows nothing (column above 0x42 or page above 5).
inline int LcdStateOffset(int32_t address) {
  int page = (address - 0xF800) >> 8;
  int column = address & 0xFF;
  if (address < 0xF800 || page > 5 || column > 0x42) return -1;
  return page * kLcdColumns + column;
}

}  // namespace orvane
