#include "machine/debug/breakpoints.h"

#include <cctype>

namespace orvane {

namespace {

constexpr const char* kByteRegisterNames[kByteRegisterCount] = {
    "A",        "B",       "L",        "H",       "XP",       "YP", "low(IX)",
    "high(IX)", "low(IY)", "high(IY)", "low(PC)", "high(PC)", "low(SP)",
    "high(SP)", "BR",      "NB",       "CB",      "EP",       "SC", "CC",
};

// IP is XP in its low byte and YP in its high byte.
constexpr const char* kWordRegisterNames[kWordRegisterCount] = {
    "BA", "HL", "IP", "IX", "IY", "PC", "SP",
};

static_assert(kByteRegisterCount == kRegisterFileSize);
static_assert(2 * kWordRegisterCount <= kRegisterFileSize);

bool SameName(std::string_view a, const char* b) {
  if (a.size() != std::strlen(b)) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

}  // namespace

int ConditionRegisterCount(int size) {
  return size == kByteRegister ? kByteRegisterCount
         : size == kWordRegister ? kWordRegisterCount
                                 : 0;
}

const char* ConditionRegisterName(int size, int index) {
  if (index < 0 || index >= ConditionRegisterCount(size)) return "";
  return size == kByteRegister ? kByteRegisterNames[index] : kWordRegisterNames[index];
}

bool FindConditionRegister(std::string_view name, int& size, int& index) {
  for (int s : {kByteRegister, kWordRegister}) {
    for (int i = 0; i < ConditionRegisterCount(s); ++i) {
      if (SameName(name, ConditionRegisterName(s, i))) {
        size = s;
        index = i;
        return true;
      }
    }
  }
  return false;
}

bool NamesARegister(const BreakCondition& condition) {
  return condition.register_index >= 0 &&
         condition.register_index < ConditionRegisterCount(condition.size);
}

uint32_t MaskedRegisterValue(const BreakCondition& condition, const RegisterFile& regs) {
  if (!NamesARegister(condition)) return 0;
  const auto* bytes = reinterpret_cast<const uint8_t*>(&regs);
  const int i = condition.register_index;
  const uint32_t value = condition.size == kByteRegister
                             ? bytes[i]
                             : static_cast<uint32_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
  return value & condition.mask;
}

bool BreakpointList::Add(std::string name) {
  if (count_ >= kMaxBreakpoints) return false;
  TBreakpoint breakpoint;
  breakpoint.name = std::move(name);
  breakpoints_.push_back(std::move(breakpoint));
  count_ = static_cast<int>(breakpoints_.size());
  Changed();
  return true;
}

void BreakpointList::Remove(int index) {
  if (!Valid(index)) return;
  breakpoints_.erase(breakpoints_.begin() + index);
  count_ = static_cast<int>(breakpoints_.size());
  Changed();
}

void BreakpointList::Rename(int index, std::string name) {
  if (Valid(index)) breakpoints_[index].name = std::move(name);
}

void BreakpointList::SetEnabled(int index, bool enabled) {
  if (!Valid(index)) return;
  breakpoints_[index].enabled = enabled;
  Changed();
}

bool BreakpointList::AddCondition(int index, const BreakCondition& condition) {
  if (!Valid(index) || !NamesARegister(condition)) return false;
  TBreakpoint& b = breakpoints_[index];
  if (b.condition_count >= kMaxConditions) return false;
  BreakCondition& c = b.conditions[b.condition_count++];
  c = condition;
  c.satisfied = false;
  Changed();
  return true;
}

bool BreakpointList::EditCondition(int index, int condition, const BreakCondition& values) {
  if (!Valid(index) || !NamesARegister(values)) return false;
  TBreakpoint& b = breakpoints_[index];
  if (condition < 0 || condition >= b.condition_count) return false;
  BreakCondition& c = b.conditions[condition];
  c.register_index = values.register_index;
  c.size = values.size;
  c.mask = values.mask;
  c.low = values.low;
  c.high = values.high;
  Changed();
  return true;
}

void BreakpointList::RemoveCondition(int index, int condition) {
  if (!Valid(index)) return;
  TBreakpoint& b = breakpoints_[index];
  if (condition < 0 || condition >= b.condition_count) return;
  for (int k = condition; k + 1 < b.condition_count; ++k) b.conditions[k] = b.conditions[k + 1];
  b.conditions[--b.condition_count] = BreakCondition{};
  Changed();
}

void BreakpointList::SetConditionEnabled(int index, int condition, bool enabled) {
  if (!Valid(index)) return;
  TBreakpoint& b = breakpoints_[index];
  if (condition < 0 || condition >= b.condition_count) return;
  b.conditions[condition].enabled = enabled;
  Changed();
}

bool BreakpointList::Evaluate(const RegisterFile& regs) {
  bool any = false;
  for (TBreakpoint& b : breakpoints_) {
    // No conditions: false. Disabled conditions are evaluated too, so that
    // their satisfied fields stay current, but they do not count.
    bool state = b.condition_count > 0;
    for (int k = 0; k < b.condition_count; ++k) {
      BreakCondition& c = b.conditions[k];
      const uint32_t value = MaskedRegisterValue(c, regs);
      c.satisfied = NamesARegister(c) && c.low <= value && value <= c.high;
      if (!c.satisfied && c.enabled) state = false;
    }
    b.fired = state && !b.last_state && b.enabled;
    any |= b.fired;
    // Followed also while the breakpoint is disabled, so that enabling it
    // while its condition holds does not make it fire.
    b.last_state = state;
  }
  evaluated_regs_ = regs;
  evaluated_generation_ = generation_;
  if (any) ++stops_;
  return any;
}

}  // namespace orvane
