/*
 * Drives two machines through the same program and actions, one clock by clock as the reference
 * and one on the fast path, and demands that they stay identical. Each run or step is applied to
 * both sides and followed by Compare, which checks the state blocks, access flags, sound events,
 * counters, debug aids and messages. When all agree, the reference state is kept as the last
 * agreed block. On the first difference the pair is marked as diverged, later comparisons return
 * false at once, and the agreed block is replayed on fresh machines to find the tick where the
 * paths part.
 */
#include "tests/machine/path_pair.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <sstream>

#include "machine/machine.h"

namespace orvane::testing {

namespace {

// Covers the bytes from offset up to, but not including, offset + size of the state block.
struct Field {
  int offset;
  int size;
  const char* name;
};

// The named fields of the block outside RAM, LCD RAM, the SFRs and the
// EEPROM contents, which are named by address.
const Field kFields[] = {
    {0x00, 1, "operation"},        {0x02, 2, "instruction address"}, {0x04, 4, "operand 1"},
    {0x08, 4, "operand 2"},        {0x0C, 4, "clocks needed"},       {0x10, 4, "clocks done"},
    {0x14, 4, "instruction size"}, {0x18, 4, "table index"},         {0x1C, 1, "halted"},
    {0x20, 16, "pending words"},   {0x30, 1, "A"},                   {0x31, 1, "B"},
    {0x32, 1, "L"},                {0x33, 1, "H"},                   {0x34, 1, "XP"},
    {0x35, 1, "YP"},               {0x36, 2, "IX"},                  {0x38, 2, "IY"},
    {0x3A, 2, "PC"},               {0x3C, 2, "SP"},                  {0x3E, 1, "BR"},
    {0x3F, 1, "NB"},               {0x40, 1, "CB"},                  {0x41, 1, "EP"},
    {0x42, 1, "SC"},               {0x43, 1, "CC"},
    {0x0AD6, 1, "clock-timer divider"},
    {0x0AD8, 0x0BF8 - 0x0AD8, "EEPROM engine"},
    {0x8BF8, 4, "port latches and external levels"},
    {0x8BFC, 1, "stopwatch divider"},  {0x8BFD, 1, "stopwatch step"},
    {0x8C00, 12, "buzzer counters"},   {0x8C10, 8, "time_ms"},
    {0x8C18, 4, "high-speed divider"},
};

// The digits are a minimum width filled with zeros, not a cut: a larger value prints in full.
std::string Hex(int value, int digits) {
  char text[16];
  std::snprintf(text, sizeof text, "%0*X", digits, value);
  return text;
}

// Lists the first 12 differing bytes by name but goes on counting, so that the total is right.
// With 20 differences, 12 lines are followed by "20 bytes differ in all".
std::string Differences(const StateBlock& want, const StateBlock& got) {
  const uint8_t* a = StateBytes(want);
  const uint8_t* b = StateBytes(got);
  std::ostringstream out;
  int shown = 0, total = 0;
  for (int i = 0; i < kStateBlockSize; ++i) {
    if (a[i] == b[i]) continue;
    ++total;
    if (shown < 12) {
      out << "\n  " << StateOffsetName(i) << ": reference " << Hex(a[i], 2) << ", fast "
          << Hex(b[i], 2);
      ++shown;
    }
  }
  if (total > shown) out << "\n  ... " << total << " bytes differ in all";
  // The time is compared by its bits, with no tolerance. Its bytes were listed above, but they
  // cannot be read as a number; 17 significant digits tell any two doubles apart.
  if (std::memcmp(&want.time_ms, &got.time_ms, sizeof want.time_ms) != 0) {
    char text[96];
    std::snprintf(text, sizeof text, "\n  time %.17g ms against %.17g ms", want.time_ms,
                  got.time_ms);
    out << text;
  }
  return out.str();
}

// The call stack, the last writers, the watchpoint hit and the trace (its
// entries recorded since `trace_agreed` were, which the two agreed on).
void DebugDifferences(Machine& rm, Machine& fm, uint64_t trace_agreed, std::ostringstream& why) {
  const DebugAids& r = rm.debug();
  const DebugAids& f = fm.debug();
  std::vector<CallFrame> frames_r, frames_f;
  r.call_stack().SaveTo(frames_r);
  f.call_stack().SaveTo(frames_f);
  if (frames_r != frames_f) {
    why << "\n  call stacks: reference " << frames_r.size() << " frames, fast " << frames_f.size();
  }
  // Compared whole first: the search for the address only when they differ.
  if (!rm.bus().watch().SameRecords(fm.bus().watch())) {
    // Reports the lowest differing address and stops, since one is enough to start from.
    for (int a = 0; a < 65536; ++a) {
      if (r.LastWriter(a) != f.LastWriter(a)) {
        why << "\n  last writer of " << Hex(a, 4) << ": reference " << r.LastWriter(a) << ", fast "
            << f.LastWriter(a);
        break;
      }
    }
  }
  if (!rm.eeprom().watch().SameRecords(fm.eeprom().watch())) {
    why << "\n  last writers of the EEPROM differ";
  }
  const std::optional<WatchHit>& hit_r = r.watchpoints().hit();
  const std::optional<WatchHit>& hit_f = f.watchpoints().hit();
  // Once has_value() is known to match, hit_r being set means that hit_f is set too, so both can
  // be dereferenced.
  if (hit_r.has_value() != hit_f.has_value() ||
      (hit_r &&
       (hit_r->index != hit_f->index || hit_r->address != hit_f->address ||
        hit_r->value != hit_f->value || hit_r->kind != hit_f->kind || hit_r->pc != hit_f->pc))) {
    why << "\n  watchpoint hits differ";
  }
  if (r.stop().cause() != f.stop().cause()) why << "\n  stop causes differ";
  const TraceLog& trace_r = r.trace();
  const TraceLog& trace_f = f.trace();
  if (trace_r.recorded() != trace_f.recorded()) {
    why << "\n  trace entries: reference " << trace_r.recorded() << ", fast " << trace_f.recorded();
  } else {
    // Older entries stay as they were; a cleared trace starts afresh.
    const uint64_t fresh =
        trace_r.recorded() >= trace_agreed ? trace_r.recorded() - trace_agreed : trace_r.recorded();
    // Index of the first entry to compare, with the newest entries at the end. With 64 entries
    // held and 10 fresh ones it is 54; with 200 fresh ones the min gives 64 and the loop starts at
    // 0.
    const int from = trace_r.size() - static_cast<int>(std::min<uint64_t>(fresh, trace_r.size()));
    for (int i = from; i < trace_r.size(); ++i) {
      if (std::memcmp(&trace_r.at(i), &trace_f.at(i), sizeof(TraceEntry)) != 0) {
        why << "\n  trace entry " << i << " differs";
        break;
      }
    }
  }
}

// Compares raw bytes, so reserved bytes count as well and a double must match to the last bit.
bool SameBlock(const StateBlock& a, const StateBlock& b) {
  return std::memcmp(&a, &b, sizeof(StateBlock)) == 0;
}

}  // namespace

// Turns an offset in the state block into a name for failure messages. The memory areas are
// translated to bus or EEPROM addresses first, then the named fields are searched, and what is
// left is called reserved. Offset 0x0045, for example, is RAM F001.
std::string StateOffsetName(int offset) {
  std::string at = "0x" + Hex(offset, 4) + " ";
  if (offset >= 0x44 && offset < 0x844) return at + "RAM " + Hex(0xF000 + offset - 0x44, 4);
  if (offset >= 0x844 && offset < 0x9D6) {
    // The block packs the LCD rows kLcdColumns bytes apart, while on the bus they are 0x100 apart:
    // offset 0x844 + kLcdColumns is row 1, column 0, at F900.
    int lcd = offset - 0x844;
    return at + "LCD RAM " + Hex(0xF800 + (lcd / kLcdColumns) * 0x100 + lcd % kLcdColumns, 4);
  }
  if (offset >= 0x9D6 && offset < 0xAD6) return at + "SFR " + Hex(0xFF00 + offset - 0x9D6, 4);
  if (offset >= 0x0BF8 && offset < 0x8BF8) return at + "EEPROM " + Hex(offset - 0x0BF8, 4);
  for (const Field& f : kFields) {
    if (offset >= f.offset && offset < f.offset + f.size) return at + f.name;
  }
  return at + "reserved";
}

// Real time is switched off so that a run is not paced by the host's clock. The callback below
// captures this, so a Side must stay at one address; PathPair holds its sides through unique_ptr
// for as long as they are used.
PathPair::Side::Side(bool clock_by_clock) : run(t.machine(), host, t.messages()) {
  run.SetRealTime(false);
  run.SetClockByClock(clock_by_clock);
  // Each side's own record of where its events fell; a test's action for the
  // event passes goes after it.
  host.on_events = [this] {
    event_times.push_back(t.state().time_ms);
    // The action is optional, and calling an empty std::function would throw.
    if (at_events) at_events();
  };
}

// An empty source leaves both machines without a program, for a ROM to be put in later. Agree runs
// in either case, so there is a block to replay from before the first comparison.
PathPair::PathPair(const std::string& source)
    : ref_(std::make_unique<Side>(true)), fast_(std::make_unique<Side>(false)) {
  if (!source.empty()) {
    ref_->t.LoadProgram(source);
    fast_->t.LoadProgram(source);
  }
  Agree();
}

// Stores the reference side alone, since Compare gets here after finding both blocks equal. ticks_
// must be up to date before the call, because it becomes the tick count that belongs to this
// block.
void PathPair::Agree() {
  if (!agreed_) agreed_ = std::make_unique<StateBlock>();
  *agreed_ = ref_->state();
  agreed_ticks_ = ticks_;
}

void PathPair::Rom(const std::vector<uint8_t>& image) {
  Both([&](Side& side) {
    auto& rom = side.machine().bus().WritableRom();
    // A short image leaves the rest of the ROM as it was and a long one is cut to the ROM's size.
    // The reset follows the copy, so the machine starts from the new contents.
    std::memcpy(rom.data(), image.data(), std::min(image.size(), rom.size()));
    side.machine().ResetMachine();
  });
}

void PathPair::LoadRomFile(const std::string& file) {
  Both([&](Side& side) {
    side.machine().rom_images().LoadRomFile(file);
    side.machine().ResetMachine();
  });
}

// Moves the pending buzzer events into the side's own list, which keeps growing over the
// comparisons. The window is taken once, and exactly that window is consumed after it has been
// copied.
void PathPair::Drain(Side& side) {
  BuzzerEventQueue& queue = side.machine().buzzer().events();
  BuzzerEventQueue::Window window = queue.Pending();
  // Next steps the index through the queue, so the end is tested with != and not by order.
  for (uint32_t i = window.begin; i != window.end; i = BuzzerEventQueue::Next(i)) {
    side.sound.push_back(queue.At(i));
  }
  queue.Consume(window);
}

bool PathPair::Ticks(int64_t ticks) {
  OnEach([ticks](Side& side) {
    side.run.SetTickLimit(ticks);
    // The limit is set before the run and cleared after it, so that it cannot cut short a later
    // step or run.
    side.run.Run();
    side.run.ClearLimits();
  });
  return Compare(std::to_string(ticks) + " ticks");
}

bool PathPair::Ms(double ms) {
  OnEach([ms](Side& side) {
    // The time limit is a point in emulated time, not a length, so it is built from the side's
    // current time: at 250 ms, a run of 10 ms ends at 260.
    side.run.SetTimeLimit(side.state().time_ms + ms);
    side.run.Run();
    side.run.ClearLimits();
  });
  return Compare(std::to_string(ms) + " ms");
}

bool PathPair::Run(RunMode mode, int stop_address) {
  OnEach([&](Side& side) { side.run.RunUntil(mode, stop_address); });
  return Compare("a run to " + Hex(stop_address, 4));
}

bool PathPair::SingleStep() {
  OnEach([](Side& side) { side.run.SingleStep(); });
  return Compare("a single step");
}

bool PathPair::StepOver() {
  OnEach([](Side& side) { side.run.StepOver(); });
  return Compare("a step over");
}

bool PathPair::StepOut() {
  OnEach([](Side& side) { side.run.StepOut(); });
  return Compare("a step out");
}

bool PathPair::StepBackwards() {
  OnEach([](Side& side) { side.run.StepBackwards(); });
  return Compare("a step back");
}

bool PathPair::Each(const std::string& what, const std::function<void(Side&)>& action) {
  OnEach(action);
  return Compare(what);
}

// Splits a long run into pieces with a comparison after each, which keeps the stretch to search
// for a difference short. For every = 100 and total = 250 the pieces are 100, 100 and 50. every
// must be positive, or the loop would not advance.
bool PathPair::TicksEvery(int64_t every, int64_t total) {
  for (int64_t done = 0; done < total && same_; done += every) {
    if (!Ticks(std::min(every, total - done))) return false;
  }
  return same_;
}

bool PathPair::Compare(const std::string& after) {
  // After a divergence the sides no longer share a starting point, so further reports would just
  // repeat the first one.
  if (!same_) return false;
  Side& r = *ref_;
  Side& f = *fast_;
  // Both queues are emptied before the sound lists are compared; events still pending would
  // otherwise be missed.
  Drain(r);
  Drain(f);
  // Ticks since the start on the reference side, with the sum made in 64 bits.
  const uint64_t ran = uint64_t{r.run.high_speed_ticks()} + r.run.low_speed_ticks();
  std::ostringstream why;
  if (!SameBlock(r.state(), f.state())) why << "state blocks differ:" << Differences(r.state(), f.state());
  const auto& flags_r = r.machine().bus().access_flags();
  const auto& flags_f = f.machine().bus().access_flags();
  for (int a = 0; a < 65536; ++a) {
    if (flags_r[a] != flags_f[a]) {
      why << "\n  access flags of " << Hex(a, 4) << ": reference " << int{flags_r[a]} << ", fast "
          << int{flags_f[a]};
      break;
    }
  }
  if (r.sound.size() != f.sound.size()) {
    why << "\n  buzzer changes: reference " << r.sound.size() << ", fast " << f.sound.size();
  } else {
    for (size_t i = 0; i < r.sound.size(); ++i) {
      if (std::memcmp(&r.sound[i].time_ms, &f.sound[i].time_ms, sizeof(double)) != 0 ||
          r.sound[i].level != f.sound[i].level) {
        why << "\n  buzzer change " << i << " differs";
        break;
      }
    }
  }
  // Generic over the type, so that counters and flags such as running go through the same check.
  auto same_count = [&why](const char* what, auto a, auto b) {
    if (a != b) why << "\n  " << what << ": reference " << a << ", fast " << b;
  };
  same_count("high-speed ticks", r.run.high_speed_ticks(), f.run.high_speed_ticks());
  same_count("low-speed ticks", r.run.low_speed_ticks(), f.run.low_speed_ticks());
  same_count("window updates", r.host.window_updates, f.host.window_updates);
  same_count("status updates", r.host.status_updates, f.host.status_updates);
  same_count("event passes", r.host.event_passes, f.host.event_passes);
  same_count("real-time waits", r.host.waits, f.host.waits);
  same_count("history", r.run.history().count(), f.run.history().count());
  same_count("running", r.run.running(), f.run.running());
  same_count("time limit reached", r.run.time_limit_reached(), f.run.time_limit_reached());
  if (r.event_times != f.event_times) {
    size_t i = 0;
    // Finds the first event pass that differs. If one list is a prefix of the other, i ends at the
    // shorter length and the side with no such event prints -1.
    while (i < r.event_times.size() && i < f.event_times.size() &&
           r.event_times[i] == f.event_times[i]) {
      ++i;
    }
    char text[128];
    std::snprintf(text, sizeof text, "\n  event pass %zu at %.9f ms against %.9f ms", i,
                  i < r.event_times.size() ? r.event_times[i] : -1.0,
                  i < f.event_times.size() ? f.event_times[i] : -1.0);
    why << text;
  }
  DebugDifferences(r.machine(), f.machine(), trace_agreed_, why);
  if (r.t.messages().errors != f.t.messages().errors) why << "\n  error messages differ";
  if (r.t.messages().infos != f.t.messages().infos) why << "\n  messages differ";

  // The collected text is the verdict: a new check must write to why, or its difference goes
  // unnoticed.
  if (why.str().empty()) {
    // These two marks move on only after full agreement. ticks_ is set before Agree, which copies
    // it.
    ticks_ = static_cast<int64_t>(ran);
    trace_agreed_ = r.machine().debug().trace().recorded();
    Agree();
    return true;
  }
  same_ = false;
  // The agreed block still holds the last matching state here, and LocateFirstDifference starts
  // from it.
  ADD_FAILURE() << "after " << after << ", " << ran << " ticks in all: " << why.str()
                << LocateFirstDifference();
  return false;
}

std::string PathPair::LocateFirstDifference() {
  // Runs `ticks` ticks from the agreed block on fresh run loops of each path,
  // with the same ROM and nothing watching.
  auto replay = [this](int64_t ticks, bool clock_by_clock, StateBlock& out) {
    Side& from = clock_by_clock ? *ref_ : *fast_;
    Side side(clock_by_clock);
    side.machine().bus().WritableRom() = from.machine().bus().rom();
    side.machine().ResetMachine();  // registers the callbacks
    // Has to follow the reset, which would otherwise overwrite the agreed state.
    side.machine().ReplaceState(*agreed_);
    side.run.SetTickLimit(ticks);
    side.run.Run();
    out = side.state();
  };
  auto differ = [&](int64_t ticks) {
    // The blocks are tens of kilobytes each, so they live on the heap.
    auto a = std::make_unique<StateBlock>(), b = std::make_unique<StateBlock>();
    replay(ticks, true, *a);
    replay(ticks, false, *b);
    return !SameBlock(*a, *b) ? std::optional<std::string>(Differences(*a, *b)) : std::nullopt;
  };
  // Ticks run since the last agreement: 5000 in all with 4200 agreed leaves a span of 800 to
  // search.
  const int64_t span = static_cast<int64_t>(uint64_t{ref_->run.high_speed_ticks()} +
                                            ref_->run.low_speed_ticks()) -
                       agreed_ticks_;
  // The replay compares state blocks alone and leaves out steps and test actions, so a difference
  // in the trace or the sound events, for example, may not show up in it.
  if (span <= 0 || !differ(span)) {
    return "\n(a free run of the same ticks from the last agreed state does not differ)";
  }
  int64_t lo = 0, hi = span;  // the blocks agree after lo ticks and differ after hi
  // Halves the span, replaying both paths from the agreed block for each probe, so a span of 800
  // takes about 10 probes. Even if the blocks were to meet again later, the loop ends on
  // neighbouring ticks where the first agrees and the second differs.
  while (hi - lo > 1) {
    int64_t mid = lo + (hi - lo) / 2;
    if (differ(mid)) {
      hi = mid;
    } else {
      lo = mid;
    }
  }
  // hi counts from the agreed block, so agreed_ticks_ is added: 4200 + 37 is reported as tick
  // 4237. The result can be dereferenced because hi has already differed in an earlier replay.
  return "\nfirst diverging tick: " + std::to_string(agreed_ticks_ + hi) + ", where" +
         *differ(hi);
}

}  // namespace orvane::testing
