// The debugger's aids written as text, the way orvane-cli's --break and
// --watch and a script's add_breakpoint and watch take them.
//
// A breakpoint: NAME:COND[,COND...], each COND [!]REG[&MASK]=LO[..HI] in
// hexadecimal, REG one of the registers of the condition tables (its size
// follows from the name), "!" adding the condition disabled. Without a mask
// the condition looks at the whole register.
//
// A watchpoint: [r][w][x]:START[..END][=LO[..HI]] in hexadecimal (r read, w
// write, x instruction fetch), over the CPU's addresses or the EEPROM's.
#pragma once

#include <string>
#include <vector>

#include "machine/debug/breakpoints.h"
#include "machine/debug/watchpoints.h"

namespace orvane {

struct BreakSpec {
  std::string name;
  std::vector<BreakCondition> conditions;
};

// "" when the text is a good SPEC, otherwise what is wrong with it, naming
// the part.
std::string ParseBreakSpec(const std::string& text, BreakSpec& spec);
// One COND.
std::string ParseBreakCondition(const std::string& text, BreakCondition& condition);

// "A B L H ... BA HL IP IX IY PC SP": the names REG may take.
std::string ConditionRegisterNames();

// "" when the text is a good watchpoint of the space (WatchpointError
// included), otherwise why not.
std::string ParseWatchSpec(const std::string& text, WatchSpace space, Watchpoint& watchpoint);

}  // namespace orvane
