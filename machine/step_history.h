// The step-back history: a ring of 512 snapshots of the state block, one per
// change of PC while Log Active is on. Each snapshot keeps the block's bytes
// outside the EEPROM contents; the 32 KB of EEPROM contents are shared between
// snapshots for as long as nobody writes them, so logging an instruction costs
// a 3 KB copy instead of 35 KB. Restoring gives back the block byte for byte,
// and the call stack as it was with it.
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

 private:
  struct Slot;
  static uint16_t PcOf(const Slot& slot);
  void Allocate();
  int AcquireEepromCopy();
  void Release(int buffer);
  const uint8_t* EepromCopy(int buffer) const;
  void CheckSharedCopy() const;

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
};

}  // namespace orvane
