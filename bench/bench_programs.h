// Machines running small assembled programs for the benchmarks.
#pragma once

#include <memory>
#include <string>

#include "machine/machine.h"
#include "platform/messages.h"

namespace orvane::bench {

// A busy loop of mixed instructions: loads, arithmetic, memory, stack, branches.
extern const std::string kMixedLoop;
// The same loop after switching the CPU to OSC3.
extern const std::string kMixedLoopHighSpeed;
// Sleeps in HALT between 1 Hz clock-timer interrupts, counting seconds.
extern const char* const kHaltBetweenSeconds;

struct BenchMachine {
  explicit BenchMachine(const std::string& source);
  RecordingMessages messages;
  std::unique_ptr<Machine> machine;
};

}  // namespace orvane::bench
