// Small helpers the device tests share.
#pragma once

#include <cstdint>

#include "core/bus.h"
#include "machine/machine.h"
#include "tests/support/test_machine.h"

namespace orvane::testing {

// A write as the CPU makes it: through the bus, its mask and its callbacks.
inline void CpuWrite(TestMachine& t, int address, uint8_t value) {
  t.machine().bus().WriteByte(address, value, kAccessWrite);
}
inline uint8_t CpuRead(TestMachine& t, int address) {
  return t.machine().bus().ReadByte(address, kAccessRead);
}

// The priority a vector is pending with, read back from the four words
// (0 = not requested), or -1 when the words are not cumulative.
inline int PendingPriority(const StateBlock& s, int vector) {
  const uint32_t* words = s.cpu.pending;
  int priority = 0;
  while (priority < 4 && (words[priority] >> vector & 1) != 0) ++priority;
  for (int k = priority; k < 4; ++k) {
    if ((words[k] >> vector & 1) != 0) return -1;
  }
  return priority;
}

}  // namespace orvane::testing
