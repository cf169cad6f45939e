// Programs drawn at random from the instruction table, for holding the two
// run paths together on code nobody would write: every form, any operand,
// stores into the SFRs, jumps anywhere, decimal and unpacked arithmetic,
// division by zero, HALT, interrupts from whatever the code switched on.
#pragma once

#include <cstdint>
#include <vector>

#include "cpu/instruction_table.h"

namespace orvane::testing {

struct RandomProgramOptions {
  bool high_speed = false;  // the body starts at high speed
  // Between the random instructions, now and then a short piece that works a
  // device as firmware would: the speed switch, the interrupt registers, the
  // timers' run and reset bits, the buzzer, the EEPROM's pins, the K and P
  // ports, HALT and SLP with the level lowered, the banks, jumps through the
  // vectors, a division by zero.
  bool device_pieces = false;
  // A routine of random instructions copied to RAM at start and called from
  // the body (and entered by one interrupt vector); the body's stores, and
  // its own, land on its bytes now and then, so code runs that was just
  // rewritten, the next instruction included.
  bool ram_code = false;
  // No returns, jumps through memory, stack operations, invalid opcodes or
  // writes to SP and PC: the program stays in its body, working the devices
  // for millions of ticks instead of running off into random bytes.
  bool tame = false;
};

// A ROM image: a prologue that sets the stack, turns on timers and
// interrupts at random and starts the body (at low or high speed), a
// handler for every vector, and a body of random instructions that branches
// within itself and ends in a jump back to its start. The rest of the ROM
// holds random bytes, for the jumps that leave the body.
std::vector<uint8_t> RandomProgram(uint32_t seed, const InstructionTable& table,
                                   const RandomProgramOptions& options);
inline std::vector<uint8_t> RandomProgram(uint32_t seed, const InstructionTable& table,
                                          bool high_speed) {
  RandomProgramOptions options;
  options.high_speed = high_speed;
  return RandomProgram(seed, table, options);
}

}  // namespace orvane::testing
