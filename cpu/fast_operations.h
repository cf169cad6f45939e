// Operation routines specialised by operand kind for instructions decoded
// from the ROM cache (fast_operations.cpp says which forms have one).
#pragma once

#include <cstdint>

namespace orvane {

class Cpu;
struct DecodedInstruction;

// Runs the operation of the instruction in flight on its last clock, PC
// already past it, its descriptors as the cache entry it was decoded from
// says they are and with the values given: both descriptors as the block
// lays them out (operand 1 in the low half), for the routine to take the
// values from without reading the block. Returns true when what it did may
// need a look beyond the registers it changed: it wrote an SFR, it calls, it
// left SP above the bound the CPU's observer watches (Cpu::ObserveSpAbove),
// or it is a general routine, which may do anything; false only when none
// of these can be.
using FastOperation = bool (*)(Cpu& cpu, uint64_t descriptors);

// The routine for a decoded instruction, or nullptr where the general
// routine runs. sp_observed: the CPU's observer hears of the operation when
// SP ends above its bound (kObserveSpRise).
FastOperation SelectFastOperation(const DecodedInstruction& decoded, bool sp_observed);
// The general routine of an operation in the same form: it writes the
// operation field and the descriptors into the block and runs Cpu::Execute,
// which reads them from there.
FastOperation GeneralOperation(uint8_t operation);

}  // namespace orvane
