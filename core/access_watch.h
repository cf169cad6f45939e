// What is kept beside one memory, address by address: the access kinds seen
// there (the bus's access flags), which kinds a watchpoint watches there, and
// the PC of the instruction that last wrote the byte. The kinds seen, whether
// a writer was noted and the kinds watched share one byte per address, so an
// access to an unwatched address tests one byte and, once its kind has been
// seen there, writes nothing to it. A watched access is only noted here, with
// a flag raised; the debugger looks at the notes after the tick, so the access path never calls
// out. The bus keeps one for the CPU's 64 KB, the EEPROM engine one for its 32 KB;
// machine/debug/debug_hooks.h says who fills and reads them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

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
// What it answers for a byte the user typed over in a viewer (or orvane-cli
// poked) after the last instruction that wrote it.
inline constexpr int kWrittenByHand = -2;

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

  // An access, in two steps: the kind joins those seen at the address (for a
  // write by the CPU, kind 4, with the note that the byte has a last writer),
  // and the answer says whether a watchpoint watches that kind there. Kind 0
  // (the debugger's own reads and writes) marks nothing and is never watched.
  // A program mostly touches the same addresses again and again, so the kind
  // is mostly seen already and unwatched: Plain answers that from the
  // address's byte alone, and then nothing is written and Mark is not
  // called.
  bool Plain(int32_t address, uint8_t kind) const {
    const uint8_t seen = SeenBits(kind);
    return (bits_[address] & (seen | kind << kWatchedShift)) == seen;
  }
  // Plain for the address and the one after it at once (address + 1 must
  // lie in the memory).
  bool PlainPair(int32_t address, uint8_t kind) const {
    const uint8_t seen = SeenBits(kind);
    const uint16_t want = static_cast<uint16_t>(seen * 0x0101);
    const uint16_t mask = static_cast<uint16_t>((seen | kind << kWatchedShift) * 0x0101);
    uint16_t bits;
    std::memcpy(&bits, bits_.data() + address, sizeof bits);
    return (bits & mask) == want;
  }
  // SetWriter for the address and the one after it.
  void SetWriterPair(int32_t address, uint16_t pc) {
    const uint32_t both = pc * 0x10001u;
    std::memcpy(writers_.data() + address, &both, sizeof both);
  }
  // The rest, where Plain says no: true when the kind is watched here.
  bool Mark(int32_t address, uint8_t kind) {
    uint8_t& bits = bits_[address];
    bits |= SeenBits(kind);
    return (bits & (kind << kWatchedShift)) != 0;
  }
  // A write by the CPU (kind 4) makes pc the byte's last writer: one store,
  // whatever was there (Plain and Mark keep the note that there is one).
  void SetWriter(int32_t address, uint16_t pc) { writers_[address] = pc; }
  bool Watched(int32_t address, uint8_t kind) const {
    return (bits_[address] & (kind << kWatchedShift)) != 0;
  }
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
  // instruction at once: the kinds seen are their bits 0-2 (an OR of fetch
  // bits leaves the others alone).
  uint8_t* seen_data() { return bits_.data(); }
  void ClearSeen() {
    for (uint8_t& b : bits_) b &= ~kSeenMask;
  }

  // The OR of the kinds the enabled watchpoints watch at each address.
  void ClearWatched() {
    for (uint8_t& b : bits_) b &= ~kWatchedMask;
  }
  void AddWatched(size_t address, uint8_t kinds) {
    bits_[address] |= static_cast<uint8_t>((kinds & kSeenMask) << kWatchedShift);
  }
  uint8_t watched(size_t address) const { return (bits_[address] & kWatchedMask) >> kWatchedShift; }

  void NoteWriter(int32_t address, uint16_t pc) {
    writers_[address] = pc;
    bits_[address] |= kHasWriter;
  }
  // The user typed the byte over: it has no instruction for its last writer
  // until one writes it again (which notes itself as it does after a clear).
  void NoteWrittenByHand(size_t address) {
    bits_[address] = static_cast<uint8_t>((bits_[address] & ~kHasWriter) | kByHand);
  }
  // The PC of the last instruction that wrote the byte, kWrittenByHand when
  // the user typed it over since, or kNoWriter.
  int LastWriter(size_t address) const {
    const uint8_t bits = bits_[address];
    if ((bits & kHasWriter) != 0) return writers_[address];
    return (bits & kByHand) != 0 ? kWrittenByHand : kNoWriter;
  }
  // The same kinds seen and the same last writers as another's, byte for
  // byte (what two run paths must agree on).
  bool SameRecords(const AccessWatch& other) const {
    for (size_t a = 0; a < kSize; ++a) {
      if ((bits_[a] & kRecordMask) != (other.bits_[a] & kRecordMask)) return false;
    }
    return writers_ == other.writers_;
  }
  void ClearWriters() {
    for (uint8_t& b : bits_) b &= ~(kHasWriter | kByHand);
  }

 private:
  static constexpr uint8_t kWriteKind = 4;
  static constexpr uint8_t kSeenMask = 0x07;   // bits 0-2: the kinds seen
  static constexpr uint8_t kHasWriter = 0x08;  // bit 3: writers_ holds the last writer
  static constexpr int kWatchedShift = 4;      // bits 4-6: the kinds watched
  static constexpr uint8_t kWatchedMask = kSeenMask << kWatchedShift;
  static constexpr uint8_t kByHand = 0x80;  // bit 7: typed over since its last writer
  static constexpr uint8_t kRecordMask = kSeenMask | kHasWriter | kByHand;
  static constexpr uint8_t SeenBits(uint8_t kind) {
    return kind == kWriteKind ? kind | kHasWriter : kind;
  }

  std::array<uint8_t, kSize> bits_{};
  std::array<uint16_t, kSize> writers_{};
  std::array<WatchedAccess, kMaxWatchedAccesses> noted_accesses_{};
  int noted_ = 0;
  bool unused_attention_ = false;
  bool* attention_ = &unused_attention_;
};

}  // namespace orvane
