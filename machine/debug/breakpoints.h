// Breakpoints: named sets of up to eight conditions on the CPU registers. A
// breakpoint fires at the moment all of its enabled conditions come to hold
// (the rising edge of their conjunction); the run loop asks CheckBreakpoints
// once per tick and stops one tick after it answers yes. Breakpoints live as
// long as the program runs; they are in no state file and no settings file.
//
// The check is a pure function of the 20 register bytes (state block
// 0x30-0x43) and of the list with each breakpoint's last state. Evaluated
// again with the same registers and an unchanged list it changes nothing and
// fires nothing, since every last state already equals the state it would
// compute. So the list remembers the registers and its own generation at its
// last evaluation and skips the work until either has changed: asking it at
// every tick, or only where the registers can have changed, gives the same
// stops, last states and satisfied fields.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "core/state_block.h"

namespace orvane {

inline constexpr int kMaxBreakpoints = 256;
inline constexpr int kMaxConditions = 8;

// A condition's size: which of the two register tables its index names.
inline constexpr int kByteRegister = 1;
inline constexpr int kWordRegister = 2;
inline constexpr int kByteRegisterCount = 20;  // A ... CC, the register file byte by byte
inline constexpr int kWordRegisterCount = 7;   // BA HL IP IX IY PC SP, word by word

// The number of registers of a size: 20, 7, or 0 for a size that is neither.
int ConditionRegisterCount(int size);
// "A" ... "CC" for bytes, "BA" ... "SP" for words; "" for no such register.
const char* ConditionRegisterName(int size, int index);
// The size and index of a register named as in the tables (either case);
// false when no register has the name.
bool FindConditionRegister(std::string_view name, int& size, int& index);

struct BreakCondition {
  bool enabled = true;    // its check mark; a disabled condition takes no part
  bool satisfied = false; // its value at the last evaluation
  int32_t register_index = 5;  // with the defaults below: PC inside the watch's RAM
  int32_t size = kWordRegister;
  uint32_t mask = 0xFFFF;
  uint32_t low = 0xF000;   // inclusive
  uint32_t high = 0xF7FF;  // inclusive
};

// True when the condition's size and index name a register of the tables.
bool NamesARegister(const BreakCondition& condition);
// The condition's register masked: a byte at 0x30 + index, or the
// little-endian word at 0x30 + 2 * index. A condition that names no register
// reads nothing and gives 0.
uint32_t MaskedRegisterValue(const BreakCondition& condition, const RegisterFile& regs);

struct TBreakpoint {
  bool enabled = true;      // its check mark; a disabled one is evaluated but never fires
  bool last_state = false;  // its combined condition at the previous evaluation
  std::string name;
  std::array<BreakCondition, kMaxConditions> conditions{};
  int32_t condition_count = 0;  // the first ones are in use, in list order
  bool fired = false;           // it fired at the latest evaluation
};

class BreakpointList {
 public:
  int size() const { return count_; }
  bool empty() const { return count_ == 0; }
  // Index 0 ... size() - 1.
  const TBreakpoint& operator[](int index) const { return breakpoints_[index]; }

  // Appends an enabled breakpoint with no conditions and last state false;
  // false when the list already holds 256.
  bool Add(std::string name);
  // Later breakpoints move down one place. An index out of range does nothing,
  // here and in every call below.
  void Remove(int index);
  void Rename(int index, std::string name);
  void SetEnabled(int index, bool enabled);

  // Appends a condition (satisfied false until the next evaluation); false when
  // the breakpoint has 8 already or the condition names no register.
  bool AddCondition(int index, const BreakCondition& condition);
  // Takes the register, size, mask and bounds of `values`; the check mark and
  // the satisfied field stay. False, and nothing changed, when `values` names
  // no register.
  bool EditCondition(int index, int condition, const BreakCondition& values);
  void RemoveCondition(int index, int condition);
  void SetConditionEnabled(int index, int condition, bool enabled);

  // The breakpoint check: true when at least one enabled breakpoint's combined
  // condition is true now and was false at the previous evaluation. All
  // breakpoints are evaluated, also after one has fired. Allocates nothing;
  // while the registers and the list are as they were at the last evaluation
  // it costs one compare of the 20 register bytes.
  bool CheckBreakpoints(const RegisterFile& regs) {
    if (count_ == 0) return false;
    if (generation_ == evaluated_generation_ &&
        std::memcmp(&regs, &evaluated_regs_, sizeof regs) == 0) {
      return false;
    }
    return Evaluate(regs);
  }

  // How many checks have answered yes since the list was made, so that a
  // caller can tell a run that a breakpoint ended.
  uint64_t stops() const { return stops_; }

 private:
  bool Evaluate(const RegisterFile& regs);
  bool Valid(int index) const { return index >= 0 && index < count_; }
  void Changed() { ++generation_; }

  std::vector<TBreakpoint> breakpoints_;
  int count_ = 0;  // breakpoints_.size(), kept where the hot path reads it
  uint64_t generation_ = 1;
  uint64_t evaluated_generation_ = 0;
  RegisterFile evaluated_regs_{};
  uint64_t stops_ = 0;
};

}  // namespace orvane
