// The memory bus: the CPU's 16-bit address space over the ROM image and the
// RAM, LCD RAM and SFR regions of the state block, with SFR masks, SFR
// callbacks, the access flags the memory viewer shows, and beside them the
// debugger's watch table and last writers.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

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
// The state block from the start of RAM to the EEPROM contents (RAM, LCD RAM,
// the SFRs and the device fields), in pieces of this many bytes: what the bus
// reports written since it was last asked.
inline constexpr int kWrittenPieceBytes = 64;
inline constexpr int kWrittenBytes =
    static_cast<int>(offsetof(StateBlock, eeprom) - offsetof(StateBlock, ram));
inline constexpr int kWrittenPieces = (kWrittenBytes + kWrittenPieceBytes - 1) / kWrittenPieceBytes;
static_assert(kWrittenPieces <= 64);
// The pieces that hold any SFR or device field (the last of them is shared
// with the end of LCD RAM).
inline constexpr int kFirstDevicePiece = (kRamSize + kLcdPages * kLcdColumns) / kWrittenPieceBytes;
inline constexpr uint64_t kDevicePieces =
    ((uint64_t{1} << kWrittenPieces) - 1) & ~((uint64_t{1} << kFirstDevicePiece) - 1);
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
    if (watch_.Plain(address, kind)) [[likely]]
      return Read(address);
    return ReadMarking(address, kind);
  }
  // Only the CPU writes with kind 4, and so notes the writer: the address of
  // the instruction in flight (DebugAids charges an interrupt entry's pushes
  // to the address it interrupted once the entry completes). The windows'
  // own writes (kind 0) leave it alone.
  void WriteByte(int32_t address, uint8_t value, uint8_t kind) {
    if (static_cast<uint32_t>(address) > 0xFFFF) ThrowWriteError(address);
    if (kind == kAccessWrite) watch_.SetWriter(address, state_.cpu.instruction_address);
    if (watch_.Plain(address, kind)) [[likely]] {
      Write(address, value);
      return;
    }
    WriteMarking(address, value, kind);
  }
  // The low byte, then the high byte. Both in RAM or both in ROM, each of
  // the kind seen there before and unwatched (nearly always), the two are
  // one access: the same bytes, flags and writers as two.
  uint16_t ReadWord(int32_t address, uint8_t kind) {
    const uint32_t ram_offset = static_cast<uint32_t>(address) - 0xF000u;
    if (ram_offset < static_cast<uint32_t>(kRamSize - 1) && watch_.PlainPair(address, kind)) {
      const uint8_t* ram = state_.ram;
      return static_cast<uint16_t>(ram[ram_offset] | ram[ram_offset + 1] << 8);
    }
    if (static_cast<uint32_t>(address) < static_cast<uint32_t>(kRomSize - 1) &&
        watch_.PlainPair(address, kind)) {
      return static_cast<uint16_t>(rom_[address] | rom_[address + 1] << 8);
    }
    return ReadWordApart(address, kind);
  }
  void WriteWord(int32_t address, uint16_t value, uint8_t kind) {
    const uint32_t ram_offset = static_cast<uint32_t>(address) - 0xF000u;
    if (ram_offset < static_cast<uint32_t>(kRamSize - 1) && watch_.PlainPair(address, kind)) {
      // Taken once: the byte stores would make the compiler fetch it again.
      StateBlock& state = state_;
      if (kind == kAccessWrite) watch_.SetWriterPair(address, state.cpu.instruction_address);
      state.ram[ram_offset] = static_cast<uint8_t>(value);
      state.ram[ram_offset + 1] = static_cast<uint8_t>(value >> 8);
      written_pieces_ |= uint64_t{1} << (ram_offset / kWrittenPieceBytes) |
                         uint64_t{1} << ((ram_offset + 1) / kWrittenPieceBytes);
      return;
    }
    WriteWordApart(address, value, kind);
  }

  // ORs four flag bytes, from the address up, into the access flags at once:
  // the fetches of a decoded instruction (address + 3 must be a CPU address).
  // Only for fetches no watchpoint watches.
  void MarkFetched(int address, uint32_t flags) { MarkFetched(watch_.seen_data(), address, flags); }
  static void MarkFetched(uint8_t* access_flags, int address, uint32_t flags) {
    uint32_t now;
    std::memcpy(&now, access_flags + address, sizeof now);
    if ((now & flags) == flags) return;  // the usual case: fetched before
    now |= flags;
    std::memcpy(access_flags + address, &now, sizeof now);
  }

  void AddCallback(CallbackDirection direction, int offset, SfrCallback callback);
  int CallbackCount(CallbackDirection direction, int offset) const;

  // RAM and LCD RAM to zero, SFRs to their reset values. The display is not told.
  void ResetMemory();
  void ClearAccessFlags() {
    watch_.ClearSeen();
    ++access_epoch_;
  }
  // Grows at every ClearAccessFlags: flags set since it last grew stay set
  // until it grows again, so a path that set an instruction's fetch flags
  // once need not set them again while it is the same.
  uint32_t access_epoch() const { return access_epoch_; }

  // The ROM image. Every writer goes through WritableRom at the time it
  // writes (and keeps no reference for later), which tells whatever decoded
  // instructions from it (code_generation) that they may have changed.
  const std::array<uint8_t, kRomSize>& rom() const { return rom_; }
  std::array<uint8_t, kRomSize>& WritableRom() {
    ++code_generation_;
    return rom_;
  }
  // Grows whenever the ROM image may have been written, or the fetches the
  // watchpoints watch have changed: what decoding a ROM instruction gives, or
  // whether its fetch must be seen by ReadByte, may then differ.
  uint64_t code_generation() const { return code_generation_; }
  void NoteFetchWatchChanged() { ++code_generation_; }
  // The OR of the access kinds seen at each address since the last clear.
  AccessWatch<65536>::SeenFlags access_flags() const { return watch_.seen(); }
  // For MarkFetched's callers that keep the flags at hand.
  uint8_t* access_flags_data() { return watch_.seen_data(); }
  // The access flags' table, with the watched kinds and the last writers of
  // the CPU space beside them (machine/debug fills those).
  AccessWatch<65536>& watch() { return watch_; }
  const AccessWatch<65536>& watch() const { return watch_; }

  // The pieces the bus wrote since the last call (bit p: piece p), and those
  // of the SFRs and device fields whenever a device may have written them,
  // for the step-back history to copy only those. The CPU's writes to RAM,
  // LCD RAM and SFRs are in it; the devices' own writes are in it when their
  // callers say so (MarkDevicesWritten); other writers go around it.
  uint64_t TakeWrittenPieces() {
    const uint64_t written = written_pieces_;
    written_pieces_ = 0;
    return written;
  }
  void MarkDevicesWritten() { written_pieces_ |= kDevicePieces; }

  // Set by every write that reaches an SFR, for the fast run path to see when
  // the speed or the EEPROM's lines may have moved.
  bool sfr_written() const { return sfr_written_; }
  void ClearSfrWritten() { sfr_written_ = false; }

  void SetLcdWriteObserver(LcdWriteObserver observer, void* context) {
    lcd_observer_ = observer;
    lcd_context_ = context;
  }

 private:
  uint8_t Read(int32_t address) {
    if (address < kRomSize) return rom_[address];
    if (address >= 0xF000 && address < 0xF800) return state_.ram[address - 0xF000];
    return ReadOther(address);
  }
  void Write(int32_t address, uint8_t value) {
    // One unsigned compare for the RAM range (and no false overflow warning
    // from GCC 12 for constant addresses outside it).
    const uint32_t ram_offset = static_cast<uint32_t>(address) - 0xF000u;
    if (ram_offset < static_cast<uint32_t>(kRamSize)) {
      state_.ram[ram_offset] = value;
      // Mostly set already (nobody took it since): then no store.
      const uint64_t piece = uint64_t{1} << (ram_offset / kWrittenPieceBytes);
      if ((written_pieces_ & piece) == 0) written_pieces_ |= piece;
      return;
    }
    WriteOther(address, value);
  }
  // A word as two byte accesses, apart from the callers' code.
  [[gnu::noinline]] uint16_t ReadWordApart(int32_t address, uint8_t kind);
  [[gnu::noinline]] void WriteWordApart(int32_t address, uint16_t value, uint8_t kind);
  // The accesses Plain turns away: a kind new at the address, or watched
  // there (noted, with the byte, once the access is made).
  uint8_t ReadMarking(int32_t address, uint8_t kind);
  void WriteMarking(int32_t address, uint8_t value, uint8_t kind);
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
  bool sfr_written_ = false;
  uint64_t written_pieces_ = ~uint64_t{0};
  uint32_t access_epoch_ = 1;
  uint64_t code_generation_ = 1;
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
