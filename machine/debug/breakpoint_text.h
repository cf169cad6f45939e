// The lines of the Breakpoints window, built only when the window (or the
// headless runner's --breakpoints) shows them, never by the check.
#pragma once

#include <string>

#include "core/state_block.h"
#include "machine/debug/breakpoints.h"

namespace orvane {

// "PC and FFFF in [F000..F7FF] " or "A and FF = 3 ": register, mask and range in
// upper-case hexadecimal without leading zeros, always ending in a blank; in
// square brackets while the condition is satisfied.
std::string ConditionText(const BreakCondition& condition);

// The name; in square brackets while the breakpoint's last state is true.
std::string BreakpointText(const TBreakpoint& breakpoint);

// Why a run stopped, after a check at which breakpoints fired (their fired
// marks), with the CPU as the stop left it, one tick after the check:
// "Stopped by breakpoint NAME after 1 clock of the instruction at 0376"
// (the instruction in flight and the clocks it has done), "... after 1 clock
// of the entry of interrupt 0E at 0376", "... while the CPU is halted at
// 0376"; "Stopped by breakpoints A, B ..." when several fired at once.
std::string BreakStopText(const BreakpointList& list, const CpuState& cpu);

// What a user is told when a breakpoint cannot be added: the list is full.
std::string BreakpointListFullText();

}  // namespace orvane
