/*
 * Builds a Machine on a temporary directory and a faulty disk, puts an assembled program into its
 * ROM and drives it one scheduler tick at a time. The stepping methods tell instruction boundaries
 * by comparing the CPU's done and needed clocks. Problems are recorded as test failures, not
 * thrown, so the calling test carries on after them.
 */
#include "tests/support/test_machine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace orvane::testing {

namespace {

HostFiles FilesIn(const TempDir& dir, FileSystem& disk) {
  HostFiles files;
  files.program_dir = dir.path();
  files.file_system = &disk;
  return files;
}

}  // namespace

TestMachine::TestMachine(const std::string& source)
    : machine_(std::make_unique<Machine>(messages_, FilesIn(dir_, disk_))) {
  // Release builds leave the check off; the tests want every forgotten
  // NoteEepromWritten to fail.
  machine_->SetEepromSharingChecks(true);
  machine_->ValidateInstructionTable();
  if (!source.empty()) {
    LoadProgram(source);
  } else {
    machine_->ResetMachine();
  }
}

void TestMachine::LoadProgram(const std::string& source) {
  program_ = s88asm::Assemble(source, "test.s");
  for (const auto& e : program_.errors) ADD_FAILURE() << e.Text();
  // A failed ASSERT returns from this method only, before the ROM is touched or the machine reset.
  ASSERT_TRUE(program_.ok);
  // The image goes where it was assembled.
  auto& rom = machine_->bus().WritableRom();
  const size_t origin = static_cast<size_t>(program_.origin);
  ASSERT_LE(origin + program_.image.size(), rom.size()) << "the program does not fit the ROM";
  std::memcpy(rom.data() + origin, program_.image.data(), program_.image.size());
  // Resets last, so that the machine starts with the new program already in place.
  machine_->ResetMachine();
}

void TestMachine::Ticks(long count) {
  for (long i = 0; i < count; ++i) machine_->SchedulerTick();
}

void TestMachine::StepInstruction(long max_ticks) {
  CpuState& c = machine_->state().cpu;
  // From a halted CPU, the step is the interrupt entry that wakes it.
  const bool was_halted = c.halted == 1;
  for (long i = 0; i < max_ticks; ++i) {
    // Ticks before checking: from a boundary the clocks are already equal, and a check first would
    // return without running anything.
    machine_->SchedulerTick();
    if (c.clocks_done == c.clocks_needed && !(was_halted && c.halted == 1)) return;
  }
  ADD_FAILURE() << "instruction did not complete in " << max_ticks << " ticks";
}

void TestMachine::StepInstructions(int count) {
  for (int i = 0; i < count; ++i) StepInstruction();
}

void TestMachine::RunUntilPc(int address, long max_ticks) {
  for (long i = 0; i < max_ticks; ++i) {
    const CpuState& c = machine_->state().cpu;
    // Checks before ticking, so a PC already there at a boundary costs no tick. The clock test
    // keeps it from stopping while an instruction is still in flight.
    if (c.regs.pc == address && c.clocks_done >= c.clocks_needed) return;
    machine_->SchedulerTick();
  }
  ADD_FAILURE() << "PC did not reach " << std::hex << address;
}

int TestMachine::Symbol(const std::string& name) const {
  for (const auto& s : program_.symbols) {
    if (s.name == name) return s.value;
  }
  ADD_FAILURE() << "no symbol " << name;
  return -1;
}

}  // namespace orvane::testing
