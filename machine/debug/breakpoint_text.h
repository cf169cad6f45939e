// The lines of the Breakpoints window, built only when the window (or the
// headless runner's --breakpoints) shows them, never by the check.
#pragma once

#include <string>

#include "machine/debug/breakpoints.h"

namespace orvane {

// "PC and FFFF in [F000..F7FF] " or "A and FF = 3 ": register, mask and range in
// upper-case hexadecimal without leading zeros, always ending in a blank; in
// square brackets while the condition is satisfied.
std::string ConditionText(const BreakCondition& condition);

// The name; in square brackets while the breakpoint's last state is true.
std::string BreakpointText(const TBreakpoint& breakpoint);

// What a user is told when a breakpoint cannot be added: the list is full.
std::string BreakpointListFullText();

}  // namespace orvane
