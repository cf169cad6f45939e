// The trace: while active, every instruction and interrupt entry the CPU
// completes is recorded with its address, its bytes and the registers before
// it (debug_hooks.h, point 3), in a ring that keeps the newest 100,000. A
// sink can also be told of each entry as it is recorded, which is how a
// trace is written to a file line by line. Inactive, it costs one flag test
// per instruction.
#pragma once

#include <cstdint>
#include <memory>

#include "core/state_block.h"

namespace orvane {

class Bus;
class Cpu;

struct TraceEntry {
  RegisterFile regs;  // before the instruction
  uint16_t address;   // the instruction's; for an interrupt entry, the address interrupted
  uint8_t bytes[4];   // the instruction's bytes, prefix included
  uint8_t size;       // 1-4; 0 for an interrupt entry
  uint8_t vector;     // interrupt entries: the vector taken
};

class TraceSink {
 public:
  virtual void Traced(const TraceEntry& entry) = 0;

 protected:
  ~TraceSink() = default;
};

class TraceLog {
 public:
  static constexpr int kCapacity = 100000;

  TraceLog(Bus& bus, Cpu& cpu);
  ~TraceLog();

  bool active() const { return active_; }
  // Turning it on keeps what was recorded before; Clear empties it. While
  // off, the CPU does not even call the hook.
  void SetActive(bool on);
  // Told of every entry recorded while active; nullptr for none.
  void SetSink(TraceSink* sink) { sink_ = sink; }

  // The sequencer's hook, before the routine of every instruction and entry.
  void BeforeRoutine(const CpuState& cpu) {
    if (active_) Record(cpu);
  }

  // Entries kept, at most kCapacity; entry 0 is the oldest kept.
  int size() const;
  const TraceEntry& at(int index) const;
  // Every entry ever recorded since the last Clear, kept or not.
  uint64_t recorded() const { return recorded_; }
  void Clear() { recorded_ = 0; }

 private:
  void Record(const CpuState& cpu);

  Bus& bus_;
  Cpu& cpu_;
  bool active_ = false;
  TraceSink* sink_ = nullptr;
  std::unique_ptr<TraceEntry[]> ring_;  // allocated at the first entry
  uint64_t recorded_ = 0;
};

}  // namespace orvane
