// Machines running small assembled programs, or the demo firmware, for the
// benchmarks.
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
// Eight instructions, 40 CPU clocks a pass, at high speed: a register
// increment, a word load, an addition, a store, a call and return, an
// immediate XOR and a branch.
extern const char* const kEightInstructionLoop;
// Sleeps in HALT between 1 Hz clock-timer interrupts, counting seconds.
extern const char* const kHaltBetweenSeconds;

struct BenchMachine {
  explicit BenchMachine(const std::string& source);
  // Empty source: the demo firmware the build assembled.
  static std::unique_ptr<BenchMachine> DemoFirmware();

  RecordingMessages messages;
  std::unique_ptr<Machine> machine;

 private:
  BenchMachine() = default;
  void Start();
};

}  // namespace orvane::bench
