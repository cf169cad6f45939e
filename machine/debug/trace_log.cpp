#include "machine/debug/trace_log.h"

#include <algorithm>
#include <cstring>

#include "core/bus.h"
#include "cpu/cpu.h"

namespace orvane {

TraceLog::TraceLog(Bus& bus, Cpu& cpu) : bus_(bus), cpu_(cpu) {}

void TraceLog::SetActive(bool on) {
  active_ = on;
  cpu_.ObserveBefore(on);
}

TraceLog::~TraceLog() = default;

int TraceLog::size() const { return static_cast<int>(std::min<uint64_t>(recorded_, kCapacity)); }

const TraceEntry& TraceLog::at(int index) const {
  const uint64_t first = recorded_ - static_cast<uint64_t>(size());
  return ring_[(first + static_cast<uint64_t>(index)) % kCapacity];
}

void TraceLog::Record(const CpuState& cpu) {
  // Not cleared: every field of an entry is written when it is recorded.
  if (!ring_) ring_.reset(new TraceEntry[kCapacity]);
  TraceEntry& e = ring_[recorded_ % kCapacity];
  e.regs = cpu.regs;
  std::memset(e.bytes, 0, sizeof e.bytes);
  if (cpu.operation == kInterruptEntryOperation) {
    e.address = cpu.regs.pc;
    e.size = 0;
    e.vector = static_cast<uint8_t>(cpu.operand1.value);
  } else {
    // Read back with kind 0, which neither marks the access flags nor meets a
    // watchpoint; an instruction ending at FFFF has no bytes past it.
    e.address = cpu.instruction_address;
    e.size = static_cast<uint8_t>(std::clamp(cpu.instruction_size, 1, 4));
    e.vector = 0;
    if (e.address + 4 <= kRomSize) {
      // In ROM, where kind 0 reads the image itself: four bytes, those past
      // the size left 0.
      uint32_t bytes;
      std::memcpy(&bytes, bus_.rom().data() + e.address, sizeof bytes);
      bytes &= ~uint32_t{0} >> (8 * (4 - e.size));
      std::memcpy(e.bytes, &bytes, sizeof bytes);
    } else {
      for (int i = 0; i < e.size; ++i) {
        const int32_t address = cpu.instruction_address + i;
        e.bytes[i] = address <= 0xFFFF ? bus_.ReadByte(address, kAccessNone) : 0;
      }
    }
  }
  ++recorded_;
  if (sink_) sink_->Traced(e);
}

}  // namespace orvane
