// A machine for one test: its own program directory, recorded messages, a
// disk that fails where the test asks, and a ROM assembled from S1C88 source
// with s88asm.
#pragma once

#include <memory>
#include <string>

#include "machine/machine.h"
#include "platform/messages.h"
#include "tests/support/failing_disk.h"
#include "tests/support/temp_dir.h"
#include "tools/s88asm/assembler.h"

namespace orvane::testing {

class TestMachine {
 public:
  // Assembles the source (when not empty) into the ROM, validates the
  // instruction table and resets the machine. Assembly errors fail the test.
  // The step-back history's EEPROM sharing checks are on.
  explicit TestMachine(const std::string& source = "");

  Machine& machine() { return *machine_; }
  StateBlock& state() { return machine_->state(); }
  RegisterFile& regs() { return machine_->state().cpu.regs; }
  RecordingMessages& messages() { return messages_; }
  TempDir& dir() { return dir_; }
  FailingDisk& disk() { return disk_; }

  // Assembles into the ROM (bytes not covered keep their value) and resets.
  void LoadProgram(const std::string& source);

  void Ticks(long count);
  // Scheduler ticks until the instruction in flight (or the next one, from a
  // boundary) has completed; fails the test past max_ticks.
  void StepInstruction(long max_ticks = 1000);
  void StepInstructions(int count);
  // Ticks until PC equals the address; fails the test past max_ticks.
  void RunUntilPc(int address, long max_ticks = 10'000'000);
  // Value of a symbol of the last assembled program; fails the test if absent.
  int Symbol(const std::string& name) const;

  uint8_t Ram(int address) const { return machine_->state().ram[address - 0xF000]; }
  uint8_t& Sfr(int address) { return machine_->state().Sfr(address); }

 private:
  TempDir dir_;
  RecordingMessages messages_;
  FailingDisk disk_;
  std::unique_ptr<Machine> machine_;
  s88asm::AssemblyResult program_;
};

}  // namespace orvane::testing
