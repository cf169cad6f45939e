// Breakpoints: named sets of up to eight conditions on the CPU registers. A
// breakpoint fires at the moment all of its enabled conditions come to hold
// (the rising edge of their conjunction); the run loop asks CheckBreakpoints
// once per tick and stops one tick after it answers yes. Breakpoints live as
// long as the program runs; they are in no state file and no settings file.
//
// The check is a pure function of the 20 register bytes (state block
// 0x30-0x43) and of the list with each breakpoint's last state. Evaluated
// again while no condition's outcome can have changed, it changes nothing and
// fires nothing, since every last state already equals the state it would
// compute. So each evaluation leaves behind the ranges the register bytes may
// move in without changing any outcome (for a PC condition: the stretch of
// addresses up to its bounds), and the check skips its work while the list is
// unchanged and every byte stays in its range. A list whose conditions all
// watch PC (as "Break here" makes them) keeps instead a map of the addresses
// at which any of its conditions holds: while none held at the last
// evaluation, the check does nothing until PC reaches a marked address,
// however many breakpoints there are. Asking it at every tick, or only where
// the registers can have changed, gives the same stops, last states and
// satisfied fields.
#pragma once

#include <array>
#include <cstddef>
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
inline constexpr int kPcWordRegister = 5;      // PC among the word registers

// The number of registers of a size: 20, 7, or 0 for a size that is neither.
int ConditionRegisterCount(int size);
// "A" ... "CC" for bytes, "BA" ... "SP" for words; "" for no such register.
const char* ConditionRegisterName(int size, int index);
// The size and index of a register named as in the tables (either case);
// false when no register has the name.
bool FindConditionRegister(std::string_view name, int& size, int& index);

struct BreakCondition {
  bool enabled = true;         // its check mark; a disabled condition takes no part
  bool satisfied = false;      // its value at the last evaluation
  int32_t register_index = 5;  // with the defaults below: PC inside the watch's RAM
  int32_t size = kWordRegister;
  uint32_t mask = 0xFFFF;
  uint32_t low = 0xF000;   // inclusive
  uint32_t high = 0xF7FF;  // inclusive
};

// True when the condition's size and index name a register of the tables.
bool NamesARegister(const BreakCondition& condition);

struct TBreakpoint {
  bool enabled = true;      // its check mark; a disabled one is evaluated but never fires
  bool last_state = false;  // its combined condition at the previous evaluation
  std::string name;
  std::array<BreakCondition, kMaxConditions> conditions{};
  int32_t condition_count = 0;  // the first ones are in use, in list order
  bool fired = false;           // it fired at the latest check that answered yes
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
  // while no outcome can have changed it costs a few compares.
  bool CheckBreakpoints(const RegisterFile& regs) {
    if (Settled(regs)) return false;
    return Evaluate(regs);
  }
  // True when the check would now answer no and change nothing: the list is
  // empty, or unchanged since the last evaluation with every register byte
  // in its range (or, for a list on PC alone, PC where no condition holds,
  // as none did). A caller may then leave the check out.
  bool Settled(const RegisterFile& regs) const {
    return count_ == 0 || (generation_ == evaluated_generation_ && Quiet(regs));
  }

  // The settled test in a form a hot loop keeps at hand between two checks
  // that evaluate, while nothing edits the list: up to four register bytes
  // with the values each may take (enough for a PC range with two more
  // registers). Inside holds only where Settled does; a window that cannot
  // tell (the list changed since its last evaluation, or its ranges cover
  // more bytes, or it compares whole register files) holds nowhere.
  struct SettledWindow {
    std::array<uint8_t, 4> offset{}, low{};
    std::array<int16_t, 4> width{-1, -1, -1, -1};  // -1: no value
    bool more = false;  // the second byte has a range
    bool four = false;  // the third and fourth too
    // Instead of the ranges: the PCs at which a condition holds, one byte
    // each; the window holds wherever PC's byte is 0.
    const uint8_t* pc_marks = nullptr;
    // Holds everywhere: for a loop that has nothing to ask.
    static SettledWindow Everywhere() {
      SettledWindow w;
      w.width[0] = 0xFF;
      return w;
    }
  };
  SettledWindow Window() const;
  static bool Inside(const SettledWindow& w, const RegisterFile& regs) {
    if (w.pc_marks != nullptr) return w.pc_marks[regs.pc] == 0;
    const auto* bytes = reinterpret_cast<const uint8_t*>(&regs);
    auto in = [&](int i) {
      return static_cast<uint8_t>(bytes[w.offset[i]] - w.low[i]) <= w.width[i];
    };
    return in(0) && (!w.more || (in(1) && (!w.four || (in(2) && in(3)))));
  }

  // How many checks have answered yes since the list was made, so that a
  // caller can tell a run that a breakpoint ended.
  uint64_t stops() const { return stops_; }

 private:
  // A condition made ready for the check: where its register lies in the
  // register file (checked against the tables when it was made), and its
  // range as low and width, so that one unsigned compare tests both bounds.
  // The probes of all breakpoints stand in one array, in list order; a
  // breakpoint with no conditions has one probe that is never satisfied.
  struct Probe {
    uint8_t offset;
    uint8_t word;
    uint8_t bit;    // the condition's bit in its breakpoint's masks
    uint8_t last;   // the last probe of its breakpoint
    uint8_t never;  // never satisfied (low above high, or beyond the register)
    uint32_t mask, low, width;
    bool operator==(const Probe&) const = default;
  };
  // A breakpoint's conditions as bits, condition k at bit k.
  struct Group {
    uint8_t enabled_conditions;
    uint8_t satisfied;  // as at the last evaluation, as in the records
    bool last_state;
    bool enabled;
  };
  // A register byte and the values, low to low + width, it may take without
  // changing the outcome of any condition.
  struct ByteRange {
    uint8_t offset;
    uint8_t low;
    uint8_t width;
  };
  // Lists with more probes than this skip only while the registers are
  // unchanged: their ranges would be narrow and cost more than they save.
  static constexpr int kMostRangedProbes = 16;
  // PC's place in the register file, low byte first.
  static constexpr uint8_t kPcOffset = offsetof(RegisterFile, pc);

  bool Quiet(const RegisterFile& regs) const {
    if (pc_only_ && none_satisfied_) return pc_marks_[regs.pc] == 0;
    const auto* bytes = reinterpret_cast<const uint8_t*>(&regs);
    if (ranged_) {
      for (int i = 0; i < range_count_; ++i) {
        const ByteRange& r = ranges_[i];
        if (static_cast<uint8_t>(bytes[r.offset] - r.low) > r.width) return false;
      }
      return true;
    }
    if (pc_only_) return regs.pc == evaluated_regs_.pc;
    return std::memcmp(&regs, &evaluated_regs_, sizeof regs) == 0;
  }
  bool Evaluate(const RegisterFile& regs);
  // The byte ranges around the registers just evaluated.
  void FindRanges(const uint8_t* bytes);
  // The map of the PCs at which a condition of a list on PC alone holds.
  void MarkPcs();
  bool Valid(int index) const { return index >= 0 && index < count_; }
  // After every change of the list: the probes and groups are made again
  // from the records, here rather than in the check, which allocates nothing.
  void Changed();
  // The results of an evaluation that changed something go back into the
  // records; the first breakpoint to fire in an evaluation clears the others'
  // fired marks.
  void Store(int index, const Group& group, bool fires, bool others_fired);

  std::vector<TBreakpoint> breakpoints_;
  std::vector<Probe> probes_;
  std::vector<Group> groups_;
  int count_ = 0;  // breakpoints_.size(), kept where the hot path reads it
  uint64_t generation_ = 1;
  uint64_t evaluated_generation_ = 0;
  bool ranged_ = false;
  // Every condition reads PC (or is never satisfied): the outcomes follow PC
  // alone, through the map, made again when the conditions change.
  bool pc_only_ = false;
  bool none_satisfied_ = false;  // at the last evaluation
  std::array<uint8_t, 65536> pc_marks_{};
  int range_count_ = 0;
  std::array<ByteRange, kRegisterFileSize> ranges_{};
  RegisterFile evaluated_regs_{};
  uint64_t stops_ = 0;
};

// How the CPU window's code list marks a line's address: kNone, or whether
// the breakpoints that test it (one of their enabled conditions is the word
// PC with mask FFFF and low = high = the address) include an enabled one
// (kEnabled, a red dot) or are all disabled (kDisabled, a hollow one).
enum class BreakMark { kNone, kDisabled, kEnabled };
BreakMark MarkOfAddress(const BreakpointList& list, int address);

// "Break here" on a line of the code list: removes the breakpoints whose one
// condition is PC = address (mask FFFF), or, when there is none, adds one
// named `name` with that condition.
enum class BreakHere { kAdded, kRemoved, kListFull };
BreakHere ToggleBreakHere(BreakpointList& list, int address, const std::string& name);

}  // namespace orvane
