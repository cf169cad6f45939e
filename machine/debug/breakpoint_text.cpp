/*
 * Turns breakpoints and the state of a stopped CPU into text for display. Square brackets mark a
 * condition or breakpoint that held when its state was last stored. The reason for a stop is
 * pieced together from the fired marks in the list and the clock counters of the CPU, neither of
 * which is changed here.
 */
#include "machine/debug/breakpoint_text.h"

#include <cstdio>
#include <string>

#include "core/access_watch.h"

namespace orvane {

namespace {

std::string Bracketed(std::string text) {
  text.insert(text.begin(), '[');
  text.push_back(']');
  return text;
}

}  // namespace

std::string ConditionText(const BreakCondition& condition) {
  char range[40];
  if (condition.low == condition.high) {
    std::snprintf(range, sizeof range, "= %X ", condition.low);
  } else {
    std::snprintf(range, sizeof range, "in [%X..%X] ", condition.low, condition.high);
  }
  char text[80];
  // An index that names no register prints as an empty name, since the lookup returns "" and not a
  // null pointer.
  std::snprintf(text, sizeof text, "%s and %X %s",
                ConditionRegisterName(condition.size, condition.register_index), condition.mask,
                range);
  return condition.satisfied ? Bracketed(text) : text;
}

std::string BreakpointText(const TBreakpoint& breakpoint) {
  return breakpoint.last_state ? Bracketed(breakpoint.name) : breakpoint.name;
}

std::string BreakStopText(const BreakpointList& list, const CpuState& cpu) {
  std::string names;
  int fired = 0;
  for (int i = 0; i < list.size(); ++i) {
    if (!list[i].fired) continue;
    // The count is tested before it goes up, so the first name gets no comma.
    if (fired++ > 0) names += ", ";
    names += list[i].name;
  }
  std::string text = fired > 1 ? "Stopped by breakpoints " : "Stopped by breakpoint ";
  text += names;
  char where[80];
  // Tested first, so a halted CPU gets this wording whatever its clock counters hold.
  if (cpu.halted == 1) {
    std::snprintf(where, sizeof where, " while the CPU is halted at %04X", cpu.regs.pc);
  } else if (cpu.clocks_needed <= 0) {
    std::snprintf(where, sizeof where, " at %04X", cpu.regs.pc);
  } else {
    const char* clocks = cpu.clocks_done == 1 ? "clock" : "clocks";
    if (cpu.operation == kInterruptEntryOperation) {
      std::snprintf(where, sizeof where, " after %d %s of the entry of interrupt %02X at %04X",
                    cpu.clocks_done, clocks, cpu.operand1.value & 0xFF, cpu.regs.pc);
    } else {
      // Prints the address kept for the instruction, where the other wordings print pc.
      std::snprintf(where, sizeof where, " after %d %s of the instruction at %04X", cpu.clocks_done,
                    clocks, cpu.instruction_address);
    }
  }
  return text + where;
}

std::string BreakpointListFullText() {
  return "The list holds " + std::to_string(kMaxBreakpoints) +
         " breakpoints: delete one to add another.";
}

}  // namespace orvane
