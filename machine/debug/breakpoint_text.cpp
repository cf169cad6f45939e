/*
 * Builds display strings from the condition and breakpoint records alone and keeps nothing, so
 * each call shows the fields as they stand; brackets mark a state that held at the last
 * evaluation.
 */
#include "machine/debug/breakpoint_text.h"

#include <cstdio>
#include <string>

namespace orvane {

namespace {

std::string Bracketed(std::string text) {
  text.insert(text.begin(), '[');
  text.push_back(']');
  return text;
}

}  // namespace

std::string ConditionText(const BreakCondition& condition) {
  // Two bounds of eight digits each make 24 characters, so 40 is enough even for values wider than
  // a register.
  char range[40];
  if (condition.low == condition.high) {
    std::snprintf(range, sizeof range, "= %X ", condition.low);
  } else {
    std::snprintf(range, sizeof range, "in [%X..%X] ", condition.low, condition.high);
  }
  char text[80];
  std::snprintf(text, sizeof text, "%s and %X %s",
                ConditionRegisterName(condition.size, condition.register_index), condition.mask,
                range);
  return condition.satisfied ? Bracketed(text) : text;
}

std::string BreakpointText(const TBreakpoint& breakpoint) {
  return breakpoint.last_state ? Bracketed(breakpoint.name) : breakpoint.name;
}

std::string BreakpointListFullText() {
  return "The list holds " + std::to_string(kMaxBreakpoints) +
         " breakpoints: delete one to add another.";
}

}  // namespace orvane
