// What is kept beside one memory, address by address: the access kinds seen
// there (the bus's access flags), which kinds a watchpoint watches there, and
// the PC of the instruction that last wrote the byte. The kinds seen and
// whether a writer was noted share one byte, which an access ORs into; the
// kinds watched have a table of their own, which an access tests with one
// instruction, so an unwatched access costs one look-up. A watched access is only noted here, with
// a flag raised; the debugger looks at the notes after the tick, so the access path never calls
// out. The bus keeps one for the CPU's 64 KB, the EEPROM engine one for its 32 KB;
// machine/debug/debug_hooks.h says who fills and reads them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/state_block.h"

namespace orvane {

// The operation number of an interrupt entry (TRAP), which keeps the address
// of the instruction before it in the instruction-address field.
inline constexpr uint8_t kInterruptEntryOperation = 61;

// The PC an access is charged to: the address of the instruction in flight,
// or, during an interrupt entry, the address it interrupted (where the entry
// returns to).
inline uint16_t AccessPc(const CpuState& cpu) {
  return cpu.operation == kInterruptEntryOperation ? cpu.regs.pc : cpu.instruction_address;
}

// What LastWriter answers for a byte no instruction wrote since the last
// reset, state load or clear.
inline constexpr int kNoWriter = -1;

// An access whose kind was watched at its address.
struct WatchedAccess {
  int32_t address;
  uint8_t value;  // the byte read or written
  uint8_t kind;   // 1 read, 2 fetch, 4 write
  uint16_t pc;    // AccessPc when it was made
};

// More watched accesses than one tick can make (PUSH_ALE writes 12 bytes).
inline constexpr int kMaxWatchedAccesses = 32;

template <size_t kSize>
class AccessWatch {
 public:
  // The access kinds seen at each address, read through the 8-bit view the
  // memory viewer colours by.
  class SeenFlags {
   public:
    explicit SeenFlags(const uint8_t* bits) : bits_(bits) {}
    uint8_t operator[](size_t address) const { return bits_[address] & kSeenMask; }
    static constexpr size_t size() { return kSize; }

   private:
    const uint8_t* bits_;
  };

  // An access: its kind joins those seen at the address, and the answer says
  // whether a watchpoint watches that kind there. Kind 0 (the debugger's own
  // reads and writes) marks nothing and is never watched.
  // A program mostly touches the same addresses again and again, so the
  // bits are mostly set already and left unwritten.
  bool Mark(int32_t address, uint8_t kind) {
    uint8_t& bits = bits_[address];
    if ((bits & kind) != kind) bits |= kind;
    return (watched_[address] & kind) != 0;
  }
  // A write by the CPU (kind 4): the same, and pc becomes the byte's last
  // writer.
  bool MarkWrite(int32_t address, uint8_t kind, uint16_t pc) {
    if (kind != kWriteKind) return Mark(address, kind);
    writers_[address] = pc;
    uint8_t& bits = bits_[address];
    constexpr uint8_t kWritten = kWriteKind | kHasWriter;
    if ((bits & kWritten) != kWritten) bits |= kWritten;
    return (watched_[address] & kWriteKind) != 0;
  }
  bool Watched(int32_t address, uint8_t kind) const { return (watched_[address] & kind) != 0; }
  // Notes a watched access and raises the flag given to SetAttention. The
  // notes wait until the debugger takes them; more than fit are dropped.
  void Note(int32_t address, uint8_t value, uint8_t kind, uint16_t pc) {
    if (noted_ < kMaxWatchedAccesses) noted_accesses_[noted_++] = {address, value, kind, pc};
    *attention_ = true;
  }
  void SetAttention(bool* flag) { attention_ = flag; }
  int noted() const { return noted_; }
  const WatchedAccess& noted_access(int index) const { return noted_accesses_[index]; }
  void ForgetNoted() { noted_ = 0; }

  SeenFlags seen() const { return SeenFlags(bits_.data()); }
  // The bytes themselves, for a path that ORs the fetch bits of a whole
  // instruction at once: the kinds seen are their bits 0-2.
  uint8_t* seen_data() { return bits_.data(); }
  void ClearSeen() {
    for (uint8_t& b : bits_) b &= ~kSeenMask;
  }

  // The OR of the kinds the enabled watchpoints watch at each address.
  void ClearWatched() { watched_.fill(0); }
  void AddWatched(size_t address, uint8_t kinds) { watched_[address] |= kinds & kSeenMask; }
  uint8_t watched(size_t address) const { return watched_[address]; }

  void NoteWriter(int32_t address, uint16_t pc) {
    writers_[address] = pc;
    bits_[address] |= kHasWriter;
  }
  // The PC of the last instruction that wrote the byte, or kNoWriter.
  int LastWriter(size_t address) const {
    return (bits_[address] & kHasWriter) != 0 ? writers_[address] : kNoWriter;
  }
  // The same kinds seen and the same last writers as another's, byte for
  // byte (what two run paths must agree on).
  bool SameRecords(const AccessWatch& other) const {
    return bits_ == other.bits_ && writers_ == other.writers_;
  }
  void ClearWriters() {
    for (uint8_t& b : bits_) b &= ~kHasWriter;
  }

 private:
  static constexpr uint8_t kWriteKind = 4;
  static constexpr uint8_t kSeenMask = 0x07;   // bits 0-2: the kinds seen
  static constexpr uint8_t kHasWriter = 0x08;  // bit 3: writers_ holds the last writer

  std::array<uint8_t, kSize> bits_{};
  std::array<uint8_t, kSize> watched_{};
  std::array<uint16_t, kSize> writers_{};
  std::array<WatchedAccess, kMaxWatchedAccesses> noted_accesses_{};
  int noted_ = 0;
  bool unused_attention_ = false;
  bool* attention_ = &unused_attention_;
};

}  // namespace orvane
