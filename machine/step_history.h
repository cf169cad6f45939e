// The step-back history: a ring of 512 snapshots of the state block, one per
// change of PC while Log Active is on. Restoring gives back the block byte for
// byte, and the call stack as it was with it. Most of the block stays as it
// was from one instruction to the next, so a snapshot copies only what may
// have changed and shares the rest:
//
// - The 32 KB of EEPROM contents are shared between snapshots for as long as
//   nobody writes them (every writer calls Machine::NoteEepromWritten).
// - RAM, LCD RAM, the SFRs and the device fields are kept in pieces of 64
//   bytes. A piece is copied again when the bus says it was written since the
//   last snapshot; otherwise the snapshot refers to the copy the last one
//   made. The bus sees the CPU's writes, and the device pieces whenever the
//   run loop ran a device; anything else (a command, a window, a loaded
//   state, a step back) goes around it, so whenever it may have run the run
//   loop calls ForgetSharing and the next snapshot copies every piece. Every
//   fourth snapshot also copies one piece afresh in turn, so that no copy
//   outlives a few hundred snapshots: the copies then sit in a ring that
//   never overwrites one still referred to. Snapshots that copied nothing
//   share the table of which copy holds each piece.
// - The CPU fields and the few bytes after the EEPROM contents are copied
//   into each snapshot.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/state_block.h"

namespace orvane {

class Machine;

class StepHistory {
 public:
  static constexpr int kSlots = 512;

  explicit StepHistory(Machine& machine);
  ~StepHistory();

  int count() const { return count_; }
  int64_t index() const { return index_; }

  // Logs the block when the history is empty or PC moved since the latest
  // snapshot. Called once per pass of the run loop while Log Active is on.
  void LogIfPcChanged() {
    if (count_ == 0 || latest_pc_ != state_.cpu.regs.pc) Log();
  }
  void Log();
  // Restores the latest snapshot and drops it; false when there is none.
  bool StepBack();
  // Discards every snapshot (index and count back to 0).
  void Clear();
  // Something other than the CPU may have written RAM or LCD RAM: the next
  // snapshot copies all of it.
  void ForgetSharing() { sharing_ = false; }

 private:
  struct Slot;
  static uint16_t PcOf(const Slot& slot);
  void Allocate();
  int AcquireEepromCopy();
  void Release(int buffer);
  const uint8_t* EepromCopy(int buffer) const;
  void CheckSharedCopy() const;
  void CheckSharedPieces(uint64_t copied) const;
  uint8_t* Piece(int version) const;
  uint16_t* Table(int table) const;

  Machine& machine_;
  StateBlock& state_;
  int64_t index_ = 0;
  int count_ = 0;
  uint16_t latest_pc_ = 0;

  // Allocated once, on the first snapshot.
  std::unique_ptr<Slot[]> slots_;
  std::unique_ptr<uint8_t[]> eeprom_pool_;  // kSlots + 1 copies of the contents
  std::vector<int> eeprom_refs_;
  std::vector<int> free_buffers_;
  int latest_buffer_ = -1;  // copy holding the contents as of latest_generation_
  uint64_t latest_generation_ = 0;

  // Copies of RAM and LCD RAM pieces, in a ring; the latest copy of each.
  std::unique_ptr<uint8_t[]> pieces_;
  int pieces_made_ = 0;  // where the next copy goes
  std::vector<uint16_t> latest_pieces_;
  bool sharing_ = false;
  // Tables of which copy holds each piece, in a ring: where the next one
  // goes and the one the latest snapshot refers to.
  std::unique_ptr<uint16_t[]> tables_;
  int tables_made_ = 0;
  int latest_table_ = 0;
};

}  // namespace orvane
