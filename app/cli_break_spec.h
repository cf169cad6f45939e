// The breakpoints of orvane-cli's --break: NAME:COND[,COND...], each COND
// [!]REG[&MASK]=LO[..HI] in hexadecimal, REG one of the registers of the
// condition tables (its size follows from the name), "!" adding the
// condition disabled. Without a mask the condition looks at the whole
// register.
#pragma once

#include <string>
#include <vector>

#include "machine/debug/breakpoints.h"

namespace orvane {

struct BreakSpec {
  std::string name;
  std::vector<BreakCondition> conditions;
};

// "" when the text is a good SPEC, otherwise what is wrong with it, naming
// the part.
std::string ParseBreakSpec(const std::string& text, BreakSpec& spec);

// "A B L H ... BA HL IP IX IY PC SP": the names REG may take.
std::string ConditionRegisterNames();

}  // namespace orvane
