// Programs drawn at random from the instruction table, for holding the two
// run paths together on code nobody would write: every form, any operand,
// stores into the SFRs, jumps anywhere, decimal and unpacked arithmetic,
// division by zero, HALT, interrupts from whatever the code switched on.
#pragma once

#include <cstdint>
#include <vector>

#include "cpu/instruction_table.h"

namespace orvane::testing {

// A ROM image: a prologue that sets the stack, turns on timers and
// interrupts at random and starts the body (at low or high speed), a
// handler for every vector, and a body of random instructions that branches
// within itself and ends in a jump back to its start. The rest of the ROM
// holds random bytes, for the jumps that leave the body.
std::vector<uint8_t> RandomProgram(uint32_t seed, const InstructionTable& table, bool high_speed);

}  // namespace orvane::testing
