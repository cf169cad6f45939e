/*
 * Keeps a list of breakpoints whose conditions compare masked register values with ranges, and
 * decides at each check which of them fire. An edit that can affect an outcome rebuilds a flat
 * array of probes and one group per breakpoint; the check walks both in step and writes changes
 * back to the list. The check also works out how far the registers may move before an outcome can
 * change, as marked PC values or as byte ranges, and the window hands this to the caller. An edit
 * puts the window out of date until the next check.
 */
#include "machine/debug/breakpoints.h"

#include <algorithm>
#include <cctype>

namespace orvane {

namespace {

// The index of a name is also the byte offset of that register in RegisterFile, so the order must
// follow that layout: low(PC) is entry 10 and is read from byte 10.
constexpr const char* kByteRegisterNames[kByteRegisterCount] = {
    "A",        "B",       "L",        "H",       "XP",       "YP",      "low(IX)",
    "high(IX)", "low(IY)", "high(IY)", "low(PC)", "high(PC)", "low(SP)", "high(SP)",
    "BR",       "NB",      "CB",       "EP",      "SC",       "CC",
};

// IP is XP in its low byte and YP in its high byte.
constexpr const char* kWordRegisterNames[kWordRegisterCount] = {
    "BA", "HL", "IP", "IX", "IY", "PC", "SP",
};

static_assert(kByteRegisterCount == kRegisterFileSize);
// Word register i is read from bytes 2i and 2i + 1: PC, entry 5, from bytes 10 and 11.
static_assert(2 * kWordRegisterCount <= kRegisterFileSize);

bool SameName(std::string_view a, const char* b) {
  if (a.size() != std::strlen(b)) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    // tolower is undefined for negative values other than EOF, hence the casts for characters
    // above 0x7F.
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

}  // namespace

// A size that is neither byte nor word has no registers, so NamesARegister refuses every index for
// it.
int ConditionRegisterCount(int size) {
  return size == kByteRegister   ? kByteRegisterCount
         : size == kWordRegister ? kWordRegisterCount
                                 : 0;
}

const char* ConditionRegisterName(int size, int index) {
  if (index < 0 || index >= ConditionRegisterCount(size)) return "";
  return size == kByteRegister ? kByteRegisterNames[index] : kWordRegisterNames[index];
}

// Ignores case. On false, size and index are left as the caller had them.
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

// The new breakpoint has no conditions, so its state stays false until one is added.
bool BreakpointList::Add(std::string name) {
  if (count_ >= kMaxBreakpoints) return false;
  TBreakpoint breakpoint;
  breakpoint.name = std::move(name);
  breakpoints_.push_back(std::move(breakpoint));
  Changed();
  return true;
}

void BreakpointList::Remove(int index) {
  if (!Valid(index)) return;
  breakpoints_.erase(breakpoints_.begin() + index);
  Changed();
}

void BreakpointList::Rename(int index, std::string name) {
  // Names take no part in the check, so nothing is rebuilt and the window stays valid.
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
  // The caller's mark is dropped; the next check sets it from the registers.
  c.satisfied = false;
  Changed();
  return true;
}

bool BreakpointList::EditCondition(int index, int condition, const BreakCondition& values) {
  if (!Valid(index) || !NamesARegister(values)) return false;
  TBreakpoint& b = breakpoints_[index];
  if (condition < 0 || condition >= b.condition_count) return false;
  // Copied field by field so that the condition keeps its own enabled and satisfied marks.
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
  // The later conditions move down to leave no gap, because the position of a condition is also
  // its bit in the group's masks.
  for (int k = condition; k + 1 < b.condition_count; ++k) b.conditions[k] = b.conditions[k + 1];
  b.conditions[--b.condition_count] = BreakCondition{};
  Changed();
}

void BreakpointList::SetConditionEnabled(int index, int condition, bool enabled) {
  if (!Valid(index)) return;
  TBreakpoint& b = breakpoints_[index];
  if (condition < 0 || condition >= b.condition_count) return;
  // The last state is not touched here. If the one condition that fails is disabled, the state
  // rises at the next check and an enabled breakpoint fires.
  b.conditions[condition].enabled = enabled;
  Changed();
}

// Must follow every edit that touches conditions, enabled marks or the number of breakpoints. The
// new generation number keeps Window from using results of a check made before the edit.
void BreakpointList::Changed() {
  ++generation_;
  count_ = static_cast<int>(breakpoints_.size());
  std::vector<Probe> before;
  before.swap(probes_);
  groups_.clear();
  for (const TBreakpoint& b : breakpoints_) {
    // The last state is carried over, so a rebuild does not make a breakpoint fire again while its
    // state goes on holding.
    Group g{0, 0, b.last_state, b.enabled};
    if (b.condition_count == 0) {
      // State false: one enabled condition that never holds.
      g.enabled_conditions = 1;
      // Mask 0 makes the value 0; less the low bound 1 it wraps to 0xFFFFFFFF, which is above
      // width 0. The check needs no special case for it.
      probes_.push_back(Probe{0, 0, 0, 1, 1, 0, 1, 0});
    }
    for (int k = 0; k < b.condition_count; ++k) {
      const BreakCondition& c = b.conditions[k];
      if (c.enabled) g.enabled_conditions |= 1 << k;
      if (c.satisfied) g.satisfied |= 1 << k;
      // With high below low the width wraps, but such a probe is overwritten below.
      Probe p{0,      0,     static_cast<uint8_t>(k), k + 1 == b.condition_count, 0,
              c.mask, c.low, c.high - c.low};
      const uint32_t full = c.size == kWordRegister ? 0xFFFF : 0xFF;
      if (NamesARegister(c) && c.low <= c.high && c.low <= full) {
        p.word = c.size == kWordRegister;
        p.offset = static_cast<uint8_t>(p.word ? 2 * c.register_index : c.register_index);
      } else {
        // Low above high, or above every value of the register, is never
        // satisfied. Nothing in the list names no register; were one to, it
        // would read nothing and never be satisfied either.
        p.never = 1;
        p.mask = 0;
        p.low = 1;
        p.width = 0;
      }
      probes_.push_back(p);
    }
    groups_.push_back(g);
  }
  // With more probes than this the check skips FindRanges, and Window can offer only what follows
  // from PC alone.
  ranged_ = static_cast<int>(probes_.size()) <= kMostRangedProbes;
  const bool was_pc_only = pc_only_;
  pc_only_ = std::all_of(probes_.begin(), probes_.end(), [](const Probe& p) {
    return p.never ||
           (p.word ? p.offset == kPcOffset : (p.offset == kPcOffset || p.offset == kPcOffset + 1));
  });
  // The map follows the conditions, not the check marks of the breakpoints.
  if (pc_only_ && !(was_pc_only && probes_ == before)) MarkPcs();
}

// Marks each PC at which at least one condition would hold, disabled conditions included, since
// their satisfied marks are kept current too.
void BreakpointList::MarkPcs() {
  pc_marks_.fill(0);
  auto mark = [this](int pc) { pc_marks_[pc] = 1; };
  for (const Probe& p : probes_) {
    if (p.never) continue;
    const bool whole = p.word && (p.mask & 0xFFFF) == 0xFFFF;
    // Without a mask only the range itself is visited: F000 to F7FF takes 2048 steps, not 65536.
    // The upper end is cut at FFFF to stay inside the map.
    if (whole) {
      // The bounds themselves: a range of PCs.
      const uint32_t high = std::min<uint64_t>(uint64_t{p.low} + p.width, 0xFFFF);
      for (uint32_t pc = p.low; pc <= high; ++pc) mark(static_cast<int>(pc));
      continue;
    }
    // Matches of a masked or single-byte probe can be scattered, so every PC is tried: low(PC) =
    // 76 holds at 0076, 0176 and so on.
    for (int pc = 0; pc < 65536; ++pc) {
      const uint32_t value = (p.word                  ? static_cast<uint32_t>(pc)
                              : p.offset == kPcOffset ? static_cast<uint32_t>(pc & 0xFF)
                                                      : static_cast<uint32_t>(pc >> 8)) &
                             p.mask;
      // One unsigned comparison tests both bounds. With low 10 and width 5, value F wraps to
      // FFFFFFFF and fails, and 16 gives 6 and fails.
      if (value - p.low <= p.width) mark(pc);
    }
  }
}

// Writes one group's result back to its breakpoint. The first to fire in a check clears the marks
// of the previous stop and later ones add theirs, so the marks last until the next stop.
void BreakpointList::Store(int index, const Group& group, bool fires, bool others_fired) {
  if (fires && !others_fired) {
    for (TBreakpoint& b : breakpoints_) b.fired = false;
  }
  TBreakpoint& b = breakpoints_[index];
  if (fires) b.fired = true;
  for (int k = 0; k < b.condition_count; ++k)
    b.conditions[k].satisfied = (group.satisfied >> k) & 1;
  b.last_state = group.last_state;
}

// Tests all probes against the registers and returns true when at least one breakpoint fires. It
// has to run after an edit before Window can describe the list again.
bool BreakpointList::Evaluate(const RegisterFile& regs) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(&regs);
  bool any = false;
  bool none = true;  // no condition holds
  uint8_t satisfied = 0;
  Group* g = groups_.data();
  for (const Probe& p : probes_) {
    const uint32_t value =
        (p.word ? static_cast<uint32_t>(bytes[p.offset] | bytes[p.offset + 1] << 8)
                : bytes[p.offset]) &
        p.mask;
    satisfied |= static_cast<uint8_t>((value - p.low <= p.width) << p.bit);
    // Every breakpoint has at least one probe and its final one carries this mark, which keeps g
    // in step with the probes.
    if (!p.last) continue;
    none = none && satisfied == 0;
    // Disabled conditions are evaluated too, so that their satisfied fields
    // stay current, but they do not count.
    const bool state = (satisfied & g->enabled_conditions) == g->enabled_conditions;
    if (satisfied != g->satisfied || state != g->last_state) {
      // It fires when its state rises while it is enabled; the last state
      // follows the machine also while it is disabled, so that enabling it
      // while its condition holds does not make it fire.
      const bool fires = state && !g->last_state && g->enabled;
      g->satisfied = satisfied;
      g->last_state = state;
      // Passes whether an earlier breakpoint fired in this check, so any may be updated only
      // afterwards.
      Store(static_cast<int>(g - groups_.data()), *g, fires, any);
      any |= fires;
    }
    satisfied = 0;
    ++g;
  }
  if (ranged_) FindRanges(bytes);
  evaluated_regs_ = regs;
  none_satisfied_ = none;
  evaluated_generation_ = generation_;
  // Counts once per check, however many breakpoints fired in it.
  if (any) ++stops_;
  return any;
}

BreakpointList::SettledWindow BreakpointList::Window() const {
  if (count_ == 0) return SettledWindow::Everywhere();
  SettledWindow w;
  if (generation_ != evaluated_generation_) return w;
  // While nothing holds, moving to an unmarked PC leaves every condition unsatisfied, so the map
  // alone settles the outcome.
  if (pc_only_ && none_satisfied_) {
    w.pc_marks = pc_marks_.data();
    return w;
  }
  // Some condition holds here and no ranges were worked out, so only an unchanged PC is sure to
  // keep the outcomes.
  if (pc_only_ && !ranged_) {
    // PC where it was evaluated: its two bytes as they were.
    w.width = {0, 0, 0xFF, 0xFF};
    w.offset = {kPcOffset, kPcOffset + 1, 0, 0};
    w.low = {static_cast<uint8_t>(evaluated_regs_.pc),
             static_cast<uint8_t>(evaluated_regs_.pc >> 8), 0, 0};
    w.more = true;
    return w;
  }
  if (!ranged_ || range_count_ > static_cast<int>(w.offset.size())) return w;
  // Slots beyond range_count_ keep width FF, which spans every value of a byte.
  w.width.fill(0xFF);
  for (int i = 0; i < range_count_; ++i) {
    w.offset[i] = ranges_[i].offset;
    w.low[i] = ranges_[i].low;
    w.width[i] = ranges_[i].width;
  }
  w.more = range_count_ > 1;
  w.four = range_count_ > 2;
  return w;
}

// Counts any breakpoint with an enabled condition on exactly this PC, even beside other
// conditions. An enabled breakpoint decides at once; a disabled one is remembered while the search
// goes on.
BreakMark MarkOfAddress(const BreakpointList& list, int address) {
  BreakMark mark = BreakMark::kNone;
  for (int i = 0; i < list.size(); ++i) {
    const TBreakpoint& b = list[i];
    for (int k = 0; k < b.condition_count; ++k) {
      const BreakCondition& c = b.conditions[k];
      if (c.enabled && c.size == kWordRegister && c.register_index == kPcWordRegister &&
          c.mask == 0xFFFF && c.low == static_cast<uint32_t>(address) && c.high == c.low) {
        if (b.enabled) return BreakMark::kEnabled;
        mark = BreakMark::kDisabled;
        break;
      }
    }
  }
  return mark;
}

// Removes only breakpoints whose sole condition is this PC, whether enabled or not, and adds one
// when there was none to remove.
BreakHere ToggleBreakHere(BreakpointList& list, int address, const std::string& name) {
  BreakCondition at;
  at.register_index = kPcWordRegister;
  at.size = kWordRegister;
  at.mask = 0xFFFF;
  at.low = at.high = static_cast<uint32_t>(address & 0xFFFF);
  auto is_here = [&at](const TBreakpoint& b) {
    const BreakCondition& c = b.conditions[0];
    return b.condition_count == 1 && c.size == at.size && c.register_index == at.register_index &&
           c.mask == at.mask && c.low == at.low && c.high == at.high;
  };
  bool removed = false;
  // Backwards, because Remove shifts the later entries down.
  for (int i = list.size() - 1; i >= 0; --i) {
    if (is_here(list[i])) {
      list.Remove(i);
      removed = true;
    }
  }
  if (removed) return BreakHere::kRemoved;
  if (!list.Add(name)) return BreakHere::kListFull;
  list.AddCondition(list.size() - 1, at);
  return BreakHere::kAdded;
}

namespace {

// The values of one register byte that keep every outcome seen so far.
struct Span {
  int low = 0, high = 0xFF;
  // Only narrows. Each caller passes a range that holds the current byte, so a span never becomes
  // empty.
  void Keep(int from, int to) {
    low = std::max(low, from);
    high = std::min(high, to);
  }
};

}  // namespace

// Finds for each register byte the values that leave every probe's outcome as it is now, by
// intersecting what each probe allows. The result may be narrower than necessary, never wider.
void BreakpointList::FindRanges(const uint8_t* bytes) {
  std::array<Span, kRegisterFileSize> spans{};
  for (const Probe& p : probes_) {
    if (p.never) continue;  // no value changes its outcome
    const int lo_byte = p.offset;
    const int hi_byte = p.offset + 1;
    const int full = p.word ? 0xFFFF : 0xFF;
    const int value = p.word ? bytes[lo_byte] | bytes[hi_byte] << 8 : bytes[lo_byte];
    if ((p.mask & full) != static_cast<uint32_t>(full)) {
      // A partial mask: only the bytes it reaches matter, each kept as it is.
      if (p.mask & 0xFF) spans[lo_byte].Keep(bytes[lo_byte], bytes[lo_byte]);
      if (p.word && (p.mask & 0xFF00)) spans[hi_byte].Keep(bytes[hi_byte], bytes[hi_byte]);
      continue;
    }
    // The stretch of values around the current one with the same outcome:
    // inside the bounds, below them, or above them.
    const int64_t low = p.low, high = std::min<int64_t>(int64_t{p.low} + p.width, full);
    int64_t from, to;
    if (value < low) {
      from = 0;
      to = low - 1;
    } else if (value <= high) {
      from = low;
      to = high;
    } else {
      from = high + 1;
      to = full;
    }
    if (!p.word) {
      spans[lo_byte].Keep(static_cast<int>(from), static_cast<int>(to));
      continue;
    }
    // As byte ranges: the whole rows of 256 inside the stretch when the
    // current high byte is one of them, else that high byte alone with the
    // low bytes its row shares with the stretch.
    const int row = value >> 8;
    // Rounds inward to whole rows. PC F234 inside F000 to F7FF gives rows F0 to F7, so the high
    // byte may move among them and the low byte is free.
    const int first_row = static_cast<int>((from + 0xFF) >> 8);
    const int last_row = static_cast<int>(((to + 1) >> 8) - 1);
    if (first_row <= row && row <= last_row) {
      spans[hi_byte].Keep(first_row, last_row);
    } else {
      // PC 0380 above a bound of 0376 has the stretch 0377 to FFFF, whose whole rows start at 04.
      // Row 03 is only partly inside, so the high byte stays 03 and the low byte keeps 77 to FF.
      spans[hi_byte].Keep(row, row);
      spans[lo_byte].Keep(static_cast<int>(std::max<int64_t>(from, row << 8) & 0xFF),
                          static_cast<int>(std::min<int64_t>(to, row << 8 | 0xFF) & 0xFF));
    }
  }
  range_count_ = 0;
  for (int i = 0; i < kRegisterFileSize; ++i) {
    // A byte that may take any value needs no range, which saves the window's few slots.
    if (spans[i].low == 0 && spans[i].high == 0xFF) continue;
    ranges_[range_count_++] = ByteRange{static_cast<uint8_t>(i), static_cast<uint8_t>(spans[i].low),
                                        static_cast<uint8_t>(spans[i].high - spans[i].low)};
  }
}

}  // namespace orvane
